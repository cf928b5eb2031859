/*
 * Script methods for a keyboard object. Each takes self at stack position 1, found by
 * ScriptObjectAt under "KeyboardImp", and returns nothing when it is not a Keyboard. Key queries
 * use the shared QueryMethod and FlagMethod wrappers.
 */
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

template <bool (Keyboard::*Find)(int&)>
int FindKey(lua_State* L)
{
    Keyboard* kb = Self(L);
    int code = 0;
    // When no key is found the script gets no result, not a code.
    if (!kb || !(kb->*Find)(code))
        return 0;
    lua_pushinteger(L, code);
    return 1;
}

int GetKeyAsChar(lua_State* L)
{
    Keyboard* kb = Self(L);
    // A missing key argument returns nothing; a non-integer one raises the argument error.
    if (!kb || lua_gettop(L) < 2)
        return 0;
    const int code = static_cast<int>(luaL_checkinteger(L, 2));
    // Going through unsigned char makes characters above 127 come out as 128 to 255, not negative.
    lua_pushinteger(L, static_cast<unsigned char>(kb->GetKeyAsChar(code)));
    return 1;
}

const luaL_Reg kMethods[] = {
    {"IsPressed", QueryMethod<Keyboard, Self, &Keyboard::IsPressed>},
    {"IsTriggered", QueryMethod<Keyboard, Self, &Keyboard::IsTriggered>},
    {"IsDown", QueryMethod<Keyboard, Self, &Keyboard::IsDown>},
    {"IsUp", QueryMethod<Keyboard, Self, &Keyboard::IsUp>},
    {"AnyKey", FlagMethod<Keyboard, Self, &Keyboard::AnyKey>},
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
