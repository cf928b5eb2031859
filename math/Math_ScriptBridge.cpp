#include "math/Math_ScriptBridge.h"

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

} // namespace Math
