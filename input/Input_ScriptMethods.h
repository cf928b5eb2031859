#pragma once

struct luaL_Reg;

namespace Input {

// Script method tables of the keyboard ("KeyboardImp") and the mouse
// ("MouseImp"), ending in {null, null}. Methods are called on the userdata
// that PushToScript makes: self first, then the arguments.
const luaL_Reg* GetKeyboardScriptMethods();
const luaL_Reg* GetMouseScriptMethods();

} // namespace Input
