/*
 * Builds the Lua method table for Form. A few form rows, mostly getter and setter wrappers over
 * Form members plus Close, are merged by ControlScript::MakeTable with the control rows, minus
 * UpdatePosition. Each script call checks that its first argument is a Form before it reaches the
 * member.
 */
#include "gui/Gui_Form.h"
#include "gui/Gui_ScriptMethods.h"
#include "gui/Internal_ControlScript.h"
#include "math/Math_ScriptRows.h"

namespace GUI {

namespace {

using Math::ScriptRows::Getter;
using Math::ScriptRows::Setter;

int Close(lua_State* L)
{
    // Close is called with no sender, and the wrapper returns no Lua values.
    Math::CheckScriptObject<Form>(L, 1)->Close();
    return 0;
}

// The null row at the end marks where the table stops, as Lua register tables need.
const luaL_Reg kOwnRows[] = {
    {"Close", Close},
    {"SetPosition", ControlScript::SetPositionFromPoint},
    {"SetModal", Setter<&Form::SetModal>},
    {"GetModal", Getter<&Form::GetModal>},
    {"SetShowOnlyControls", Setter<&Form::SetShowOnlyControls>},
    {"GetShowOnlyControls", Getter<&Form::GetShowOnlyControls>},
    {"SetPicture", Setter<&Form::SetPicture>},
    {"GetPicture", Getter<&Form::GetPicture>},
    {"SetInactiveModulationColor", Setter<&Form::SetInactiveModulationColor>},
    {"GetInactiveModulationColor", Getter<&Form::GetInactiveModulationColor>},
    {"SetCloseButtonVisible", Setter<&Form::SetCloseButtonVisible>},
    {"GetCloseButtonVisible", Getter<&Form::GetCloseButtonVisible>},
    {"SetCaptionHeight", Setter<&Form::SetCaptionHeight>},
    {"GetCaptionHeight", Getter<&Form::GetCaptionHeight>},
    {"SetBottomBorderHeight", Setter<&Form::SetBottomBorderHeight>},
    {"GetBottomBorderHeight", Getter<&Form::GetBottomBorderHeight>},
    {"SetLeftBorderWidth", Setter<&Form::SetLeftBorderWidth>},
    {"GetLeftBorderWidth", Getter<&Form::GetLeftBorderWidth>},
    {"SetRightBorderWidth", Setter<&Form::SetRightBorderWidth>},
    {"GetRightBorderWidth", Getter<&Form::GetRightBorderWidth>},
    {nullptr, nullptr},
};

} // namespace

// The form's rows, then the control's from "SetPositionX" on; a form is
// placed by the HUD, so "UpdatePosition" is not offered.
const luaL_Reg* GetFormScriptMethods()
{
    // Built once on the first call; because the vector is static, the returned pointer stays valid
    // for the life of the program.
    static const std::vector<luaL_Reg> table = ControlScript::MakeTable(kOwnRows, {"UpdatePosition"});
    return table.data();
}

} // namespace GUI
