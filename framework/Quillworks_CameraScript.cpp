// The camera's own script methods.

#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "math/Math_ScriptRows.h"

#include <lua.hpp>

namespace Quillworks {

namespace {

const luaL_Reg kMethods[] = {
    {"SetFOV", ScriptRows::Setter<&Camera::SetFOV>},
    {"GetFOV", ScriptRows::Getter<&Camera::GetFOV>},
    {"UpdateFromKeyboard", ScriptRows::Action<&Camera::UpdateFromKeyboard>},
    {"MakeActiveListener", ScriptRows::Action<&Camera::MakeActiveListener>},
    {"IsActiveListener", ScriptRows::Getter<&Camera::IsActiveListener>},
    {"Clone", CloneScriptMethod},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetCameraScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
