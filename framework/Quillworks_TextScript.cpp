// The text's own script methods.

#include "framework/Quillworks_ObjectScriptMethods.h"
#include "framework/Quillworks_Text.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

// Lua reads this as a registration list: each row pairs a script name with its C function, and the
// null pair marks where reading stops.
const luaL_Reg kMethods[] = {
    {"SetText", Math::ScriptRows::Setter<&Text::SetText>},
    {"GetText", Math::ScriptRows::Getter<&Text::GetText>},
    {"SetHUDObject", Math::ScriptRows::Setter<&Text::SetHUDObject>},
    {"IsHUDObject", Math::ScriptRows::Getter<&Text::IsHUDObject>},
    {"Clone", CloneScriptMethod},
    {nullptr, nullptr},
};

} // namespace

// Returns the one static table, so every caller gets the same rows.
const luaL_Reg* GetTextScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
