#pragma once

#include "core/Core_Object.h"
#include "math/Math_ScriptBridge.h"

#include <lua.hpp>

namespace Input {

// The engine object held by the userdata at `index` when that userdata
// carries the metatable registered under `metatable`; null for anything
// else, so a method called on a foreign value does nothing.
inline Core::Object* ScriptObjectAt(lua_State* L, int index, const char* metatable)
{
    return static_cast<Core::Object*>(Math::UserdataPointerAt(L, index, metatable));
}

// A method without arguments that answers yes or no.
template <class Device, Device* (*Self)(lua_State*), bool (Device::*Get)()>
int FlagMethod(lua_State* L)
{
    Device* device = Self(L);
    if (!device)
        return 0;
    lua_pushboolean(L, (device->*Get)());
    return 1;
}

// A yes-or-no method about one key or button; called without one it
// returns nothing.
template <class Device, Device* (*Self)(lua_State*), bool (Device::*Query)(int)>
int QueryMethod(lua_State* L)
{
    Device* device = Self(L);
    if (!device || lua_gettop(L) < 2)
        return 0;
    const int code = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushboolean(L, (device->*Query)(code));
    return 1;
}

} // namespace Input
