#include "input/Input_Keyboard.h"
#include "input/Input_ScriptMethods.h"
#include "input/Input_ScriptObject.h"

#include <lua.hpp>

namespace Input {

namespace {

Keyboard* Self(lua_State* L)
{
    return dynamic_cast<Keyboard*>(ScriptObjectAt(L, 1, "KeyboardImp"));
}

// Methods taking a key code return nothing when called without one.
template <bool (Keyboard::*Query)(int)>
int KeyQuery(lua_State* L)
{
    Keyboard* kb = Self(L);
    if (!kb || lua_gettop(L) < 2)
        return 0;
    const int code = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushboolean(L, (kb->*Query)(code));
    return 1;
}

int AnyKey(lua_State* L)
{
    Keyboard* kb = Self(L);
    if (!kb)
        return 0;
    lua_pushboolean(L, kb->AnyKey());
    return 1;
}

template <bool (Keyboard::*Find)(int&)>
int FindKey(lua_State* L)
{
    Keyboard* kb = Self(L);
    int code = 0;
    if (!kb || !(kb->*Find)(code))
        return 0;
    lua_pushinteger(L, code);
    return 1;
}

int GetKeyAsChar(lua_State* L)
{
    Keyboard* kb = Self(L);
    if (!kb || lua_gettop(L) < 2)
        return 0;
    const int code = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushinteger(L, static_cast<unsigned char>(kb->GetKeyAsChar(code)));
    return 1;
}

const luaL_Reg kMethods[] = {
    {"IsPressed", KeyQuery<&Keyboard::IsPressed>},
    {"IsTriggered", KeyQuery<&Keyboard::IsTriggered>},
    {"IsDown", KeyQuery<&Keyboard::IsDown>},
    {"IsUp", KeyQuery<&Keyboard::IsUp>},
    {"AnyKey", AnyKey},
    {"GetPressed", FindKey<&Keyboard::GetPressed>},
    {"GetTriggered", FindKey<&Keyboard::GetTriggered>},
    {"GetKeyAsChar", GetKeyAsChar},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetKeyboardScriptMethods()
{
    return kMethods;
}

} // namespace Input
