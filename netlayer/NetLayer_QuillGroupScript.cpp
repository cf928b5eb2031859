/*
 * Lua methods of QuillGroup. Each one checks that argument 1 is a group, reads its other arguments
 * through the NetScript helpers and calls the matching group method.
 */
#include "netlayer/Internal_NetScript.h"
#include "netlayer/NetLayer_NetScriptMethods.h"
#include "netlayer/NetLayer_QuillGroup.h"

#include "math/Math_ScriptRows.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Getter;

// Missing or ill-typed arguments give no values.

QuillGroup* Self(lua_State* L) { return Math::CheckScriptObject<QuillGroup>(L, 1); }

int GetOwner(lua_State* L)
{
    NetScript::PushPlayer(L, Self(L)->GetOwner());
    return 1;
}

int AddPlayer(lua_State* L)
{
    QuillGroup* self = Self(L);
    // Gives no value, rather than false, when argument 2 is not a player.
    QuillPlayer* player = NetScript::PlayerAt(L, 2);
    if (!player)
        return 0;
    lua_pushboolean(L, self->AddPlayer(player));
    return 1;
}

int RemovePlayer(lua_State* L)
{
    QuillGroup* self = Self(L);
    std::uint32_t id = 0;
    // Tried as an id first; a string is taken as a name only when that fails.
    if (NetScript::IdAt(L, 2, id))
        lua_pushboolean(L, self->RemovePlayer(id));
    else if (lua_type(L, 2) == LUA_TSTRING)
        lua_pushboolean(L, self->RemovePlayer(Core::String(lua_tostring(L, 2))));
    else
        return 0;
    return 1;
}

int QueryPlayer(lua_State* L)
{
    QuillGroup* self = Self(L);
    // Other argument types give no value, and NetScript::QueryPlayerAt chooses how to look the
    // player up.
    if (lua_type(L, 2) != LUA_TNUMBER && lua_type(L, 2) != LUA_TSTRING)
        return 0;
    NetScript::PushPlayer(L, NetScript::QueryPlayerAt(L, *self, 2));
    return 1;
}

int GetSize(lua_State* L)
{
    lua_pushinteger(L, Self(L)->GetSize());
    return 1;
}

const luaL_Reg kMethods[] = {
    {"GetName", Getter<&QuillGroup::GetName>},
    {"GetID", Getter<&QuillGroup::GetID>},
    {"GetOwner", GetOwner},
    {"AddPlayer", AddPlayer},
    {"RemovePlayer", RemovePlayer},
    {"QueryPlayer", QueryPlayer},
    {"GetSize", GetSize},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetQuillGroupScriptMethods() { return kMethods; }

} // namespace Quillworks
