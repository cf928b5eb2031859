#include "math/Math_ScriptClone.h"

#include "core/Core_Object.h"
#include "math/Math_ScriptValues.h"

#include <lua.hpp>

namespace {

// Where the handle of the clone just made waits for the caller.
const char kMadeClone[] = "Quillworks.MadeClone";

// Protected: pushes the clone's owning handle and stores it under
// kMadeClone. Allocates, so it may fail for memory.
int PushOwningHandle(lua_State* L)
{
    Core::Object* clone = static_cast<Core::Object*>(lua_touserdata(L, 1));
    const int top = lua_gettop(L);
    clone->PushToScript(L);
    if (lua_gettop(L) == top)
        lua_pushnil(L);
    else
        Math::KeepScriptObject(L, clone);
    lua_setfield(L, LUA_REGISTRYINDEX, kMadeClone);
    return 0;
}

} // namespace

namespace Math {

void PushScriptClone(lua_State* L, Core::Object* clone)
{
    if (!clone) {
        lua_pushnil(L);
        return;
    }
    // Held here until the handle owns it: a clone that cannot be handed
    // over is deleted again.
    clone->AddRef();
    if (lua_cpcall(L, &PushOwningHandle, clone) != 0) {
        clone->Release();
        lua_error(L);
    }
    lua_getfield(L, LUA_REGISTRYINDEX, kMadeClone);
    lua_pushnil(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kMadeClone);
    clone->Release();
}

} // namespace Math
