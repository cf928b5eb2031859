/*
 * Exposes session advertisements to Lua. Each push creates a userdata block that holds a pointer
 * slot followed by a copy of the advertisement built in place. The methods read through that slot,
 * and the __gc handler destroys the copy once.
 */
#include "netlayer/NetLayer_NetScriptMethods.h"
#include "netlayer/NetLayer_QuillBroadcast.h"

#include "math/Math_ScriptBridge.h"

#include <lua.hpp>

#include <new>

namespace Quillworks {

namespace {

const char kMetatable[] = "QuillBroadcast";
// The pointer slot first, then room for the object itself.
const std::size_t kBlockSize = sizeof(void*) + sizeof(QuillBroadcast);

// Frees the copy a userdata owns.
int CollectCopy(lua_State* L)
{
    // Only blocks with exactly this layout are touched.
    if (lua_type(L, 1) != LUA_TUSERDATA || lua_objlen(L, 1) != kBlockSize)
        return 0;
    unsigned char* block = static_cast<unsigned char*>(lua_touserdata(L, 1));
    QuillBroadcast* copy = *reinterpret_cast<QuillBroadcast**>(block);
    // The slot points at the inline copy only while the copy is alive; clearing it makes a second
    // call do nothing.
    if (copy == reinterpret_cast<QuillBroadcast*>(block + sizeof(void*))) {
        copy->~QuillBroadcast();
        *reinterpret_cast<void**>(block) = nullptr;
    }
    return 0;
}

QuillBroadcast* Self(lua_State* L)
{
    QuillBroadcast* self = static_cast<QuillBroadcast*>(Math::UserdataPointerAt(L, 1, kMetatable));
    // luaL_typerror raises a Lua error and does not return.
    if (!self)
        luaL_typerror(L, 1, kMetatable);
    return self;
}

template <class R, R (QuillBroadcast::*Get)() const>
int GetNumber(lua_State* L)
{
    // Widens the count to a Lua number.
    lua_pushnumber(L, static_cast<lua_Number>((Self(L)->*Get)()));
    return 1;
}

template <const Core::String& (QuillBroadcast::*Get)() const>
int GetString(lua_State* L)
{
    const Core::String& text = (Self(L)->*Get)();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int IsPasswordProtected(lua_State* L)
{
    lua_pushboolean(L, Self(L)->IsPasswordProtected());
    return 1;
}

const luaL_Reg kMethods[] = {
    {"GetNetworkID", GetString<&QuillBroadcast::GetNetworkID>},
    {"GetHostName", GetString<&QuillBroadcast::GetHostName>},
    {"GetSessionMaxPlayers", GetNumber<std::uint32_t, &QuillBroadcast::GetMaxPlayers>},
    {"GetSessionPlayersNumber", GetNumber<std::uint32_t, &QuillBroadcast::GetPlayers>},
    {"IsPasswordProtected", IsPasswordProtected},
    {nullptr, nullptr},
};

} // namespace

// A script gets its own copy of the advertisement, which the userdata owns
// and frees when it is collected: the session list changes every frame.
void QuillBroadcast::PushToScript(lua_State* state)
{
    unsigned char* block = static_cast<unsigned char*>(lua_newuserdata(state, kBlockSize));
    *reinterpret_cast<void**>(block) = nullptr;
    QuillBroadcast* copy = new (block + sizeof(void*)) QuillBroadcast(*this);
    *reinterpret_cast<void**>(block) = copy;
    luaL_getmetatable(state, kMetatable);
    if (lua_istable(state, -1)) {
        lua_getfield(state, -1, "__gc");
        // The handler is added only to a registered metatable that has no __gc yet.
        if (!lua_isfunction(state, -1)) {
            lua_pushcfunction(state, &CollectCopy);
            lua_setfield(state, -3, "__gc");
        }
        lua_pop(state, 1);
    }
    lua_setmetatable(state, -2);
}

const luaL_Reg* GetQuillBroadcastScriptMethods() { return kMethods; }

} // namespace Quillworks
