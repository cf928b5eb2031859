#include "math/Math_ScriptBridge.h"

#include "math/Math_ScriptValues.h"
#include "math/Math_Vector2D.h"

#include <lua.hpp>

namespace Math {

void PushUserdata(lua_State* state, void* object, const char* metatable) {
    *static_cast<void**>(lua_newuserdata(state, sizeof(void*))) = object;
    luaL_getmetatable(state, metatable);
    lua_setmetatable(state, -2);
}

void* UserdataPointerAt(lua_State* state, int index, const char* metatable) {
    void* held = ReadUserdataPointer(state, index);
    if (held == nullptr || !lua_getmetatable(state, index)) return nullptr;
    luaL_getmetatable(state, metatable);
    const bool same = lua_rawequal(state, -1, -2) != 0;
    lua_pop(state, 2);
    return same ? held : nullptr;
}

void PushPoint(lua_State* state, const Vector2D& point) { PushPoint2D(state, Point2D(point)); }

void PushVector(lua_State* state, const Vector2D& vector) { PushVector2D(state, vector); }

void* ReadUserdataPointer(lua_State* state, int index) {
    if (lua_type(state, index) != LUA_TUSERDATA || lua_objlen(state, index) < sizeof(void*)) return nullptr;
    // An engine object's handle holds its address only while it lives.
    if (ScriptHandleAt(state, index)) return LuaToObject(state, index);
    // A pointer handle starts with the address, which is read only while the object lives.
    if (IsDeadScriptHandle(state, index)) return nullptr;
    return *static_cast<void**>(lua_touserdata(state, index));
}

} // namespace Math
