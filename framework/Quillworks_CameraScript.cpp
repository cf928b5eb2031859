// The camera's own script methods.

#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

// Script method table; the null pair ends it, as the Lua registration convention requires.
const luaL_Reg kMethods[] = {
    {"SetFOV", Math::ScriptRows::Setter<&Camera::SetFOV>},
    {"GetFOV", Math::ScriptRows::Getter<&Camera::GetFOV>},
    {"UpdateFromKeyboard", Math::ScriptRows::Action<&Camera::UpdateFromKeyboard>},
    {"MakeActiveListener", Math::ScriptRows::Action<&Camera::MakeActiveListener>},
    {"IsActiveListener", Math::ScriptRows::Getter<&Camera::IsActiveListener>},
    {"Clone", CloneScriptMethod},
    {nullptr, nullptr},
};

} // namespace

// Returns the static table, which lasts for the whole run.
const luaL_Reg* GetCameraScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
