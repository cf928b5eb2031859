#pragma once

// Shared by the script tables of the control and the classes derived from
// it. Include only from a script interface file.

#include <lua.hpp>

#include <initializer_list>
#include <vector>

namespace GUI {
namespace ControlScript {

// A table of `own` rows followed by the control's rows that `own` does
// not replace and `leaveOut` does not name, ended by {null, null}.
std::vector<luaL_Reg> MakeTable(const luaL_Reg* own, std::initializer_list<const char*> leaveOut);

// "SetPosition" that reads only a point.
int SetPositionFromPoint(lua_State* L);

} // namespace ControlScript
} // namespace GUI
