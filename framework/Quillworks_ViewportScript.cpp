// The viewport's script methods ("Viewport").
#include "framework/Quillworks_SavedPath.h"
#include "framework/Quillworks_SceneScriptTables.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_ScriptRows.h"
#include "pal/PAL_Executable.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::Self;

// (point) or (x, y).
int SetPosition(lua_State* L)
{
    // Index 1 is the viewport itself, so one table argument is read as a point and two or more as
    // x and y numbers; any other count does nothing.
    Viewport* self = Self<Viewport>(L);
    const int arguments = lua_gettop(L) - 1;
    if (arguments == 1 && lua_istable(L, 2))
        self->SetPosition(Math::ReadPoint2D(L, 2));
    else if (arguments >= 2)
        self->SetPosition(static_cast<float>(luaL_checknumber(L, 2)), static_cast<float>(luaL_checknumber(L, 3)));
    return 0;
}

int GetPosition(lua_State* L)
{
    Math::PushPoint2D(L, Self<Viewport>(L)->GetPosition());
    return 1;
}

// An image of the game's resources (a plain name: the backgrounds folder);
// other paths are refused.
int SetBackground(lua_State* L)
{
    Viewport* self = Self<Viewport>(L);
    // A call without a path argument is ignored instead of raising a Lua error.
    if (lua_gettop(L) < 2)
        return 0;
    std::size_t length = 0;
    // Joins the script's string to the executable's directory and the backgrounds folder; an empty
    // result is never applied, so the background stays as it was.
    const Core::String path = ScriptResourcePath(Core::String(PAL::GetExecutableDirectory()),
                                                 Core::String(Math::CheckScriptString(L, 2, &length)),
                                                 "\\Resources\\Viewports Backgrounds\\");
    // Kept twice: by the viewport and as its picture's name.
    if (!path.empty() && Math::ScriptRows::KeepString<&Viewport::SetBackground>(self, 2 * path.size()))
        self->SetBackground(path);
    return 0;
}

// The Method rows bind members directly. Get uses OutMethod because it fills reference arguments,
// and SetPosition, GetPosition and SetBackground use the handlers above for the point form and the
// path check. The null pair ends the table.
const luaL_Reg kMethods[] = {
    {"GetWidth", Method<&Viewport::GetWidth>},
    {"GetHeight", Method<&Viewport::GetHeight>},
    {"Set", Method<&Viewport::Set>},
    {"Get", Math::ScriptRows::OutMethod<&Viewport::Get>},
    {"SetWidth", Method<&Viewport::SetWidth>},
    {"SetHeight", Method<&Viewport::SetHeight>},
    {"SetPosition", SetPosition},
    {"SetPositionX", Method<&Viewport::SetPositionX>},
    {"SetPositionY", Method<&Viewport::SetPositionY>},
    {"GetPosition", GetPosition},
    {"GetPositionX", Method<&Viewport::GetPositionX>},
    {"GetPositionY", Method<&Viewport::GetPositionY>},
    {"SetClearColor", Method<&Viewport::SetClearColor>},
    {"GetClearColor", Method<&Viewport::GetClearColor>},
    {"SetCamera", Method<&Viewport::SetCamera>},
    {"GetCamera", Method<&Viewport::GetCamera>},
    {"SetName", Method<&Viewport::SetName>},
    {"GetName", Method<&Viewport::GetName>},
    {"SetBackground", SetBackground},
    {"GetBackground", Method<&Viewport::GetBackground>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetViewportScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
