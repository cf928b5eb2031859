// The script classes of the engine: each class name with the method tables
// that its objects offer. Tables stand beside their classes; this list
// binds them into the shared state at start-up.

#include "script/Lua_Binder.h"
#include "script/Lua_CollisionPhysicsTables.h"
#include "script/Lua_GuiTables.h"
#include "script/Lua_LevelTables.h"
#include "script/Lua_ValueCopy.h"

#include "input/Input_ScriptMethods.h"
#include "math/Math_ScriptClassTables.h"
#include "math/Math_ShapeScript.h"

#include <lua.hpp>

namespace Lua {

namespace {

// The classes whose objects own a script.
const char* const kScriptOwners[] = {
    "GameObject", "Sprite", "Text", "ParticleSystem", "Sound", "Camera", "Level", "Game",
    "ParticleEmitter", "PointEmitter", "LineEmitter", "CircleEmitter", "DiskEmitter", "RectangleEmitter",
    "FilledRectangleEmitter",
};

const luaL_Reg kOwnerMethods[] = {
    {"ObjectFunction", ObjectFunctionMethod},
    {nullptr, nullptr},
};

} // namespace

void RegisterScriptClasses(lua_State* L)
{
    for (const char* owner : kScriptOwners)
        RegisterScriptClass(L, owner, kOwnerMethods);
    RegisterFrameworkObjectTables(L);
    RegisterLevelTables(L);

    RegisterScriptClass(L, "KeyboardImp", Input::GetKeyboardScriptMethods());
    RegisterScriptClass(L, "MouseImp", Input::GetMouseScriptMethods());
    RegisterScriptClass(L, "LineSegment2D", Math::GetLineSegment2DScriptMethods());
    RegisterScriptClass(L, "Circle2D", Math::GetCircle2DScriptMethods());
    RegisterScriptClass(L, "Ray2D", Math::GetRay2DScriptMethods());
    RegisterScriptClass(L, "Line2D", Math::GetLine2DScriptMethods());
    RegisterGuiTables(L);
    for (const Math::ScriptClassTable& table : Math::GetScriptClassTables())
        RegisterScriptClass(L, table.className, table.methods);
    RegisterCollisionPhysicsTables(L);
}

} // namespace Lua
