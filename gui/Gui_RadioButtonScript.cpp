/*
 * Builds the RadioButton script table from its own SetPosition, SetChecked and GetChecked rows,
 * followed by the Control rows that these do not replace.
 */
#include "gui/Gui_RadioButton.h"
#include "gui/Gui_ScriptMethods.h"
#include "gui/Internal_ControlScript.h"
#include "math/Math_ScriptRows.h"

namespace GUI {

namespace {

const luaL_Reg kOwnRows[] = {
    {"SetPosition", ControlScript::SetPositionFromPoint},
    {"SetChecked", Math::ScriptRows::Setter<&RadioButton::SetChecked>},
    {"GetChecked", Math::ScriptRows::Getter<&RadioButton::GetChecked>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetRadioButtonScriptMethods()
{
    // Built once on the first call and kept, so the returned pointer stays valid.
    static const std::vector<luaL_Reg> table = ControlScript::MakeTable(kOwnRows, {});
    return table.data();
}

} // namespace GUI
