#pragma once

#include "core/Core_Object.h"

#include <lua.hpp>

namespace Input {

// The engine object held by the userdata at `index` when that userdata
// carries the metatable registered under `metatable`; null for anything
// else, so a method called on a foreign value does nothing.
inline Core::Object* ScriptObjectAt(lua_State* L, int index, const char* metatable)
{
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) < sizeof(Core::Object*))
        return nullptr;
    if (!lua_getmetatable(L, index))
        return nullptr;
    luaL_getmetatable(L, metatable);
    const bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    if (!same)
        return nullptr;
    return *static_cast<Core::Object**>(lua_touserdata(L, index));
}

} // namespace Input
