#pragma once

struct lua_State;

namespace Lua {

// The GUI's classes: "Control", "Button", "RadioButton", "Form", "HUD" and
// "NRectangle".
void RegisterGuiTables(lua_State* L);

} // namespace Lua
