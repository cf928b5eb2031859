/*
 * Binds six script class names to the method tables that the GUI's getters return, so one call
 * sets up the GUI's side of a Lua state.
 */
#include "script/Lua_GuiTables.h"

#include "gui/Gui_ScriptMethods.h"
#include "script/Lua_Binder.h"

namespace Lua {

void RegisterGuiTables(lua_State* L)
{
    RegisterScriptClass(L, "Control", GUI::GetControlScriptMethods());
    RegisterScriptClass(L, "Button", GUI::GetButtonScriptMethods());
    RegisterScriptClass(L, "RadioButton", GUI::GetRadioButtonScriptMethods());
    RegisterScriptClass(L, "Form", GUI::GetFormScriptMethods());
    RegisterScriptClass(L, "HUD", GUI::GetHUDScriptMethods());
    RegisterScriptClass(L, "NRectangle", GUI::GetNRectangleScriptMethods());
}

} // namespace Lua
