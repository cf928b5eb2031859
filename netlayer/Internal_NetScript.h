#pragma once

// Shared by the network layer's script tables. Include only from a script
// interface file.

#include "netlayer/NetLayer_QuillPlayer.h"

#include "math/Math_ScriptValues.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>

namespace Quillworks {
namespace NetScript {

// A player or nil.
inline void PushPlayer(lua_State* L, QuillPlayer* player)
{
    if (player)
        player->PushToScript(L);
    else
        lua_pushnil(L);
}

// The live player at index; null for any other value. A handle whose
// object is gone raises the script error, as every object argument does.
inline QuillPlayer* PlayerAt(lua_State* L, int index)
{
    if (Math::ScriptHandleAt(L, index) && !Math::LuaToObject(L, index))
        Math::RaiseScriptObjectError(L, index, "QuillPlayer");
    return Math::ScriptObjectAt<QuillPlayer>(L, index);
}

// An id argument: a number truncated to an integer; false for anything
// else, or a number no id can have.
inline bool IdAt(lua_State* L, int index, std::uint32_t& id)
{
    if (lua_type(L, index) != LUA_TNUMBER)
        return false;
    const double value = std::trunc(lua_tonumber(L, index));
    if (!(value >= 0.0 && value <= 4294967295.0))
        return false;
    id = static_cast<std::uint32_t>(value);
    return true;
}

// Finds by id or name in anything with QueryPlayer(id) and QueryPlayer(name);
// null for any other argument.
template <class Owner>
QuillPlayer* QueryPlayerAt(lua_State* L, Owner& owner, int index)
{
    std::uint32_t id = 0;
    if (IdAt(L, index, id))
        return owner.QueryPlayer(id);
    if (lua_type(L, index) == LUA_TSTRING)
        return owner.QueryPlayer(Core::String(lua_tostring(L, index)));
    return nullptr;
}

} // namespace NetScript
} // namespace Quillworks
