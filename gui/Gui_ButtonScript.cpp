#include "gui/Gui_Button.h"
#include "gui/Gui_ScriptMethods.h"
#include "gui/Internal_ControlScript.h"

namespace GUI {

// The control's rows: the button's own behaviour for the rows it replaces
// (position, colour, visibility, opacity, enabled state) comes through its
// overrides of the control's operations.
const luaL_Reg* GetButtonScriptMethods()
{
    static const std::vector<luaL_Reg> table = ControlScript::MakeTable(nullptr, {});
    return table.data();
}

} // namespace GUI
