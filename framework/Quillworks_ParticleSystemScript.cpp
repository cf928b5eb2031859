// The particle system's own script methods ("ParticleSystem"): blending,
// coordinate space and culling of the base, then the emission settings.
// The game object's methods stand in the same table, registered with the
// game object's.
#include "framework/Quillworks_ObjectScriptMethods.h"
#include "framework/Quillworks_ParticleSystem.h"
#include "framework/Quillworks_SceneScriptTables.h"
#include "framework/Quillworks_Viewport.h"
#include "math/Math_ScriptRows.h"

namespace Quillworks {

namespace {

using Math::ScriptRows::Method;
using Math::ScriptRows::OutMethod;
using Math::ScriptRows::Self;

// The base's settings live on the engine node, which a system only loaded
// from nothing lacks: then they do nothing.
template <lua_CFunction Row>
int OnNode(lua_State* L)
{
    // Self takes the object from argument 1. Without a node the wrapped method is not called and
    // the script gets no values back.
    if (!Self<ParticleSystemBase>(L)->GetEngineNode())
        return 0;
    return Row(L);
}

// (viewport) or (viewport index)
int IsInViewport(lua_State* L)
{
    // A number in argument 2 is read as a viewport index and a Viewport object is used directly.
    // Anything else returns no values.
    ParticleSystemBase* self = Self<ParticleSystemBase>(L);
    if (lua_type(L, 2) == LUA_TNUMBER) {
        lua_pushboolean(L, self->IsInViewport(static_cast<int>(lua_tointeger(L, 2))));
        return 1;
    }
    if (Viewport* viewport = Math::ScriptObjectAt<Viewport>(L, 2)) {
        lua_pushboolean(L, self->IsInViewport(viewport));
        return 1;
    }
    return 0;
}

int SetEmitter(lua_State* L)
{
    ParticleSystem* self = Self<ParticleSystem>(L);
    // With no emitter argument the call does nothing; otherwise CheckScriptObject checks that
    // argument 2 is a ParticleEmitter.
    if (lua_gettop(L) < 2)
        return 0;
    self->SetEmitter(Core::Pointer<ParticleEmitter>(Math::CheckScriptObject<ParticleEmitter>(L, 2)));
    return 0;
}

// The base entries come first, each wrapped in OnNode except GetUseLocalCoordinates, which reads
// the cached field and not the node. The ParticleSystem entries are not wrapped. The table ends in
// the null pair that luaL_Reg lists need.
const luaL_Reg kMethods[] = {
    {"SetSrcBlendFactor", OnNode<Method<&ParticleSystemBase::SetSrcBlendFactor>>},
    {"GetSrcBlendFactor", OnNode<Method<&ParticleSystemBase::GetSrcBlendFactor>>},
    {"SetDstBlendFactor", OnNode<Method<&ParticleSystemBase::SetDstBlendFactor>>},
    {"GetDstBlendFactor", OnNode<Method<&ParticleSystemBase::GetDstBlendFactor>>},
    {"IsInViewport", IsInViewport},
    {"SetHUDObject", OnNode<Method<&ParticleSystemBase::SetHUDObject>>},
    {"IsHUDObject", OnNode<Method<&ParticleSystemBase::IsHUDObject>>},
    {"SetUseLocalCoordinates", OnNode<Method<&ParticleSystemBase::SetUseLocalCoordinates>>},
    {"GetUseLocalCoordinates", Method<&ParticleSystemBase::GetUseLocalCoordinates>},
    {"SetEmitter", SetEmitter},
    {"GetEmitter", Method<&ParticleSystem::GetEmitter>},
    {"SetGravity", Method<&ParticleSystem::SetGravity>},
    {"GetGravity", Method<&ParticleSystem::GetGravity>},
    {"SetEmissionRate", Method<&ParticleSystem::SetEmissionRate>},
    {"GetEmissionRate", OutMethod<&ParticleSystem::GetEmissionRate>},
    {"SetRecycleParticles", Method<&ParticleSystem::SetRecycleParticles>},
    {"GetRecycleParticles", Method<&ParticleSystem::GetRecycleParticles>},
    {"SetDestroyIfNotRecycling", Method<&ParticleSystem::SetDestroyIfNotRecycling>},
    {"GetDestroyIfNotRecycling", Method<&ParticleSystem::GetDestroyIfNotRecycling>},
    {"SetParticleStartingColor", Method<&ParticleSystem::SetParticleStartingColor>},
    {"GetParticleStartingColor", OutMethod<&ParticleSystem::GetParticleStartingColor>},
    {"SetParticleEndingColor", Method<&ParticleSystem::SetParticleEndingColor>},
    {"GetParticleEndingColor", OutMethod<&ParticleSystem::GetParticleEndingColor>},
    {"SetParticleLifeTime", Method<&ParticleSystem::SetParticleLifeTime>},
    {"GetParticleLifeTime", OutMethod<&ParticleSystem::GetParticleLifeTime>},
    {"SetParticleRotationSpeed", Method<&ParticleSystem::SetParticleRotationSpeed>},
    {"GetParticleRotationSpeed", OutMethod<&ParticleSystem::GetParticleRotationSpeed>},
    {"SetParticleSpeed", Method<&ParticleSystem::SetParticleSpeed>},
    {"GetParticleSpeed", OutMethod<&ParticleSystem::GetParticleSpeed>},
    {"SetParticleStartingScale", Method<&ParticleSystem::SetParticleStartingScale>},
    {"GetParticleStartingScale", OutMethod<&ParticleSystem::GetParticleStartingScale>},
    {"SetParticleEndingScale", Method<&ParticleSystem::SetParticleEndingScale>},
    {"GetParticleEndingScale", OutMethod<&ParticleSystem::GetParticleEndingScale>},
    {"SetParticleDirection", Method<&ParticleSystem::SetParticleDirection>},
    {"GetParticleDirection", Method<&ParticleSystem::GetParticleDirection>},
    {"Reset", Method<&ParticleSystem::Reset>},
    {"Clone", CloneScriptMethod},
    {"WarmUp", Method<&ParticleSystem::WarmUp>},
    {nullptr, nullptr},
};

} // namespace

// Returns the static table itself, which lives as long as the program.
const luaL_Reg* GetParticleSystemScriptMethods()
{
    return kMethods;
}

} // namespace Quillworks
