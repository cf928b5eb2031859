/*
 * Binds QuillNet's methods to Lua. Each function in kMethods first checks slot 1 with Self, then
 * reads its arguments from slot 2 onward, calls the matching QuillNet method and pushes any
 * result. A call with too few arguments returns no values instead of raising an error. A static
 * object's constructor registers this table, together with the player, group and broadcast tables,
 * during static initialization.
 */
#include "netlayer/Internal_NetScript.h"
#include "netlayer/NetLayer_NetScriptMethods.h"
#include "netlayer/NetLayer_QuillNet.h"

#include "framework/Quillworks_GameObject.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptClassTables.h"

namespace Quillworks {

// Tags the userdata "QuillNet" so that Self can later get the pointer back from stack slot 1.
void QuillNet::PushToScript(lua_State* state) { Math::PushUserdata(state, this, "QuillNet"); }

namespace {

// Missing arguments give no values; an argument of the wrong type raises
// the script's argument error.

int Arguments(lua_State* L) { return lua_gettop(L) - 1; }

// Raises a script error if slot 1 is not a QuillNet userdata, or if IsLive reports the object as
// destroyed. Both errors leave the function without returning, so callers only ever receive a live
// pointer.
QuillNet* Self(lua_State* L)
{
    QuillNet* net = static_cast<QuillNet*>(Math::UserdataPointerAt(L, 1, "QuillNet"));
    if (!net)
        luaL_typerror(L, 1, "QuillNet");
    if (!QuillNet::IsLive(net))
        luaL_argerror(L, 1, "the network layer has been destroyed");
    return net;
}

Core::String StringAt(lua_State* L, int index)
{
    // Keeps the length reported by luaL_checklstring, so a string with embedded zero bytes is
    // copied in full and not cut at the first zero.
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, index, &length);
    return Core::String(text, length);
}

// Needs both an object and a name. With fewer than two arguments it pushes nothing; otherwise it
// pushes the boolean result from QuillNet.
int AddBaseNetObject(lua_State* L)
{
    QuillNet* self = Self(L);
    if (Arguments(L) < 2)
        return 0;
    GameObject* object = Math::CheckScriptObject<GameObject>(L, 2);
    std::size_t length = 0;
    const char* name = Math::CheckScriptString(L, 3, &length);
    lua_pushboolean(L, self->AddBaseNetObject(object, Core::String(name, length)));
    return 1;
}

// Does nothing when no player is given, and in neither case returns a value to the script.
int RemoveNetObjectsControlledBy(lua_State* L)
{
    QuillNet* self = Self(L);
    if (Arguments(L) >= 1)
        self->RemoveNetObjectsControlledBy(Math::CheckScriptObject<QuillPlayer>(L, 2));
    return 0;
}

// One binding serves both CreateGroup and DestroyGroup, chosen by the member-pointer template
// argument. Both take a group and their boolean result is pushed.
template <bool (QuillNet::*Change)(QuillGroup*)>
int ChangeGroup(lua_State* L)
{
    QuillNet* self = Self(L);
    if (Arguments(L) < 1)
        return 0;
    lua_pushboolean(L, (self->*Change)(Math::CheckScriptObject<QuillGroup>(L, 2)));
    return 1;
}

// (reliable, text), (reliable, text, also here) or (reliable, text, group, also here).
int SendTextMessage(lua_State* L)
{
    QuillNet* self = Self(L);
    const int count = Arguments(L);
    if (count < 2)
        return 0;
    // lua_toboolean treats every value except nil and false as true, so a flag argument can never
    // cause a type error.
    const bool reliable = lua_toboolean(L, 2) != 0;
    const Core::String text = StringAt(L, 3);
    bool sent;
    // Four or more arguments choose the group overload, and slot 5 is the also-here flag. For
    // example, net:SendTextMessage(true, "hi", g, true) has count 4. With exactly three arguments
    // slot 4 is the flag; with two, the flag is false.
    if (count >= 4)
        sent = self->SendTextMessage(reliable, text, Math::CheckScriptObject<QuillGroup>(L, 4), lua_toboolean(L, 5) != 0);
    else
        sent = self->SendTextMessage(reliable, text, count == 3 && lua_toboolean(L, 4) != 0);
    lua_pushboolean(L, sent);
    return 1;
}

// (reliable, text, player), also here optional.
int SendTextMessageToPlayer(lua_State* L)
{
    QuillNet* self = Self(L);
    if (Arguments(L) < 3)
        return 0;
    const bool reliable = lua_toboolean(L, 2) != 0;
    const Core::String text = StringAt(L, 3);
    QuillPlayer* player = Math::CheckScriptObject<QuillPlayer>(L, 4);
    // A missing slot 5 reads as false, so also-here defaults to off.
    lua_pushboolean(L, self->SendTextMessageToPlayer(reliable, text, player, lua_toboolean(L, 5) != 0));
    return 1;
}

// Data messages carry raw bytes that a script has no form for.
int Nothing(lua_State*) { return 0; }

int QueryPlayer(lua_State* L)
{
    QuillNet* self = Self(L);
    if (Arguments(L) < 1)
        return 0;
    // lua_type reports the actual type, so a numeric string passes here as a string.
    if (lua_type(L, 2) != LUA_TNUMBER && lua_type(L, 2) != LUA_TSTRING)
        luaL_typerror(L, 2, "id or name");
    NetScript::PushPlayer(L, NetScript::QueryPlayerAt(L, *self, 2));
    return 1;
}

// An id or a name, then optionally the owner (the local player when absent).
int QueryGroup(lua_State* L)
{
    QuillNet* self = Self(L);
    if (Arguments(L) < 1)
        return 0;
    // An explicit nil owner is treated the same as a missing one, and null is passed on.
    QuillPlayer* owner = lua_isnoneornil(L, 3) ? nullptr : Math::CheckScriptObject<QuillPlayer>(L, 3);
    QuillGroup* group = nullptr;
    std::uint32_t id = 0;
    // IdAt is tried first, then a lookup by name for strings. A number that IdAt rejects is
    // neither a type error nor a match, so the script gets nil.
    if (NetScript::IdAt(L, 2, id))
        group = self->QueryGroup(id, owner);
    else if (lua_type(L, 2) == LUA_TSTRING)
        group = self->QueryGroup(Core::String(lua_tostring(L, 2)), owner);
    else if (lua_type(L, 2) != LUA_TNUMBER)
        luaL_typerror(L, 2, "id or name");
    if (group)
        group->PushToScript(L);
    else
        lua_pushnil(L);
    return 1;
}

// The players from 1 in id order; nil when there are none.
int GetSessionPlayers(lua_State* L)
{
    const QuillGroup::Players players = Self(L)->GetSessionPlayers();
    if (players.empty()) {
        lua_pushnil(L);
        return 1;
    }
    // Presizes the array part. The pre-increment makes keys start at 1 as Lua expects: three
    // players are stored at 1, 2 and 3.
    lua_createtable(L, static_cast<int>(players.size()), 0);
    int index = 0;
    for (const Core::Pointer<QuillPlayer>& player : players) {
        player->PushToScript(L);
        lua_rawseti(L, -2, ++index);
    }
    return 1;
}

int GetSessionPlayersNumber(lua_State* L)
{
    lua_pushnumber(L, Self(L)->GetSessionPlayersNumber());
    return 1;
}

int GetLocalPlayer(lua_State* L)
{
    NetScript::PushPlayer(L, Self(L)->GetLocalPlayer());
    return 1;
}

int GetBroadcastTimeOut(lua_State* L)
{
    lua_pushnumber(L, Self(L)->GetBroadcastTimeOut());
    return 1;
}

// luaL_Reg arrays end with a null sentinel. Both data-message entries map to Nothing, so scripts
// can call them, but no message is sent and no value is returned.
const luaL_Reg kMethods[] = {
    {"AddBaseNetObject", AddBaseNetObject},
    {"RemoveNetObjectsControlledBy", RemoveNetObjectsControlledBy},
    {"CreateGroup", ChangeGroup<&QuillNet::CreateGroup>},
    {"DestroyGroup", ChangeGroup<&QuillNet::DestroyGroup>},
    {"SendTextMessage", SendTextMessage},
    {"SendTextMessageToPlayer", SendTextMessageToPlayer},
    {"SendDataMessage", Nothing},
    {"SendDataMessageToPlayer", Nothing},
    {"QueryPlayer", QueryPlayer},
    {"QueryGroup", QueryGroup},
    {"GetSessionPlayers", GetSessionPlayers},
    {"GetSessionPlayersNumber", GetSessionPlayersNumber},
    {"GetLocalPlayer", GetLocalPlayer},
    {"GetBroadcastTimeOut", GetBroadcastTimeOut},
    {nullptr, nullptr},
};

// The script engine does not include the network layer, which stands on
// its floor: the tables are handed over at start-up.
struct HandOverTables {
    HandOverTables()
    {
        // The other classes' tables come from their own getters; this constructor only hands each
        // one over under its class name.
        Math::AddScriptClassTable("QuillNet", kMethods);
        Math::AddScriptClassTable("QuillPlayer", GetQuillPlayerScriptMethods());
        Math::AddScriptClassTable("QuillGroup", GetQuillGroupScriptMethods());
        Math::AddScriptClassTable("QuillBroadcast", GetQuillBroadcastScriptMethods());
    }
};

// Built during static initialization of this file, so the registration runs before main.
const HandOverTables g_handOver;

} // namespace

// Returns the same table that g_handOver registers.
const luaL_Reg* GetQuillNetScriptMethods() { return kMethods; }

} // namespace Quillworks
