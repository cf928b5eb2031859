// The emitters' script methods: one table for the base and each kind
// ("ParticleEmitter", "PointEmitter", ... "FilledRectangleEmitter").
#include "framework/Quillworks_ParticleEmitter.h"
#include "framework/Quillworks_SceneScriptTables.h"
#include "framework/Quillworks_CloneGraph.h"
#include "math/Math_ScriptClone.h"
#include "math/Math_ScriptRows.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::Self;

// (time): one birth position and direction, as a point and a vector.
int GetPositionAndDirection(lua_State* L)
{
    ParticleEmitter* self = Self<ParticleEmitter>(L);
    if (lua_gettop(L) < 2)
        return 0;
    const float time = static_cast<float>(luaL_checknumber(L, 2));
    Math::Point2D position;
    Math::Vector2D direction;
    self->GetPositionAndDirection(time, position, direction);
    Math::PushPoint2D(L, position);
    Math::PushVector2D(L, direction);
    return 2;
}

int Clone(lua_State* L)
{
    Math::PushScriptClone(L, CloneGraph::Clone(*Self<ParticleEmitter>(L)));
    return 1;
}

// (object, name)
int AddManagedObject(lua_State* L)
{
    ParticleEmitter* self = Self<ParticleEmitter>(L);
    Core::Object* object = Math::LuaToObject(L, 2);
    if (lua_gettop(L) < 3 || !object)
        return 0;
    std::size_t length = 0;
    const char* name = Math::CheckScriptString(L, 3, &length);
    (void)length;
    self->AddManagedObject(object, Core::String(name));
    return 0;
}

const luaL_Reg kMethods[] = {
    {"GetPositionAndDirection", GetPositionAndDirection},
    {"Clone", Clone},
    // Kept twice: as the file name and as the name of the script run from it.
    {"SetScript", Method<&ParticleEmitter::SetScript, 2>},
    {"RunScript", Method<&ParticleEmitter::RunScript>},
    {"AddManagedObject", AddManagedObject},
    {nullptr, nullptr},
};

} // namespace

const char* const kEmitterScriptNames[] = {
    "ParticleEmitter", "PointEmitter",     "LineEmitter",           "CircleEmitter",
    "DiskEmitter",     "RectangleEmitter", "FilledRectangleEmitter", nullptr,
};

const luaL_Reg* GetParticleEmitterScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
