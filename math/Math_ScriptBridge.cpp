#include "math/Math_ScriptBridge.h"

#include <lua.hpp>

namespace Math {

namespace {
UserdataPusher g_pusher = nullptr;
} // namespace

void SetUserdataPusher(UserdataPusher pusher) { g_pusher = pusher; }

UserdataPusher GetUserdataPusher() { return g_pusher; }

void PushUserdata(lua_State* state, void* object, const char* metatable) {
    if (g_pusher != nullptr) {
        g_pusher(state, object, metatable);
    }
}

void* UserdataPointerAt(lua_State* state, int index, const char* metatable) {
    void* held = ReadUserdataPointer(state, index);
    if (held == nullptr || !lua_getmetatable(state, index)) return nullptr;
    luaL_getmetatable(state, metatable);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same ? held : nullptr;
}

} // namespace Math

void* ReadUserdataPointer(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(void*)) return nullptr;
    return *static_cast<void**>(lua_touserdata(state, index));
}
