#pragma once

#include "math/Math_Point2D.h"

struct lua_State;
struct luaL_Reg;

namespace GUI {

// Script method tables of the GUI, ending in {null, null}: "Control",
// "Button", "RadioButton", "Form", "HUD" and "NRectangle". Methods are
// called on the userdata that an object's PushToScript makes: self first,
// then the arguments.
const luaL_Reg* GetControlScriptMethods();
const luaL_Reg* GetButtonScriptMethods();
const luaL_Reg* GetRadioButtonScriptMethods();
const luaL_Reg* GetFormScriptMethods();
const luaL_Reg* GetHUDScriptMethods();
const luaL_Reg* GetNRectangleScriptMethods();

// A size table {Width, Height}: anything but a table reads as (0, 0); a
// field that is not a number raises the script's argument error. PushSize
// makes the table with the script global "CreateSize" and returns its
// stack position.
Math::Point2D ReadSize(lua_State* L, int index);
int PushSize(lua_State* L, float width, float height);

} // namespace GUI
