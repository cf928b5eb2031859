/*
 * Script methods for a mouse object. Each takes self at stack position 1, found by ScriptObjectAt
 * under "MouseImp", and returns nothing when it is not a Mouse. Button and flag queries use the
 * shared QueryMethod and FlagMethod wrappers.
 */
#include "input/Input_Mouse.h"
#include "input/Input_ScriptMethods.h"
#include "input/Input_ScriptObject.h"

#include <lua.hpp>

namespace Input {

namespace {

Mouse* Self(lua_State* L)
{
    return dynamic_cast<Mouse*>(ScriptObjectAt(L, 1, "MouseImp"));
}

// A point table made by the script's own "CreatePoint".
int GetPosition(lua_State* L)
{
    Mouse* mouse = Self(L);
    if (!mouse)
        return 0;
    // Pushes the position as one point value rather than two numbers.
    Math::PushPoint(L, mouse->GetPosition());
    return 1;
}

template <int (Mouse::*Get)()>
int Number(lua_State* L)
{
    Mouse* mouse = Self(L);
    if (!mouse)
        return 0;
    // The int getter's result reaches the script as a Lua number.
    lua_pushnumber(L, (mouse->*Get)());
    return 1;
}

// The table ends with {nullptr, nullptr}, which is where the registration stops.
const luaL_Reg kMethods[] = {
    {"GetPosition", GetPosition},
    {"GetPositionX", Number<&Mouse::GetPositionX>},
    {"GetPositionY", Number<&Mouse::GetPositionY>},
    {"IsInWindow", FlagMethod<Mouse, Self, &Mouse::IsInWindow>},
    {"IsMoved", FlagMethod<Mouse, Self, &Mouse::IsMoved>},
    {"IsPressed", QueryMethod<Mouse, Self, &Mouse::IsPressed>},
    {"IsTriggered", QueryMethod<Mouse, Self, &Mouse::IsTriggered>},
    {"IsDown", QueryMethod<Mouse, Self, &Mouse::IsDown>},
    {"IsUp", QueryMethod<Mouse, Self, &Mouse::IsUp>},
    {"IsCursorVisible", FlagMethod<Mouse, Self, &Mouse::IsCursorVisible>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetMouseScriptMethods()
{
    return kMethods;
}

} // namespace Input
