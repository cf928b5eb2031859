// Registers the tables of the game, its levels and what they hold: layers,
// viewports, juke boxes, sprite animations, the particle system's own rows
// and the emitters.
#include "script/Lua_LevelTables.h"

#include "framework/Quillworks_SceneScriptTables.h"
#include "script/Lua_Binder.h"

namespace Lua {

void RegisterLevelTables(lua_State* L)
{
    RegisterScriptClass(L, "Game", Quillworks::GetGameScriptMethods());
    RegisterScriptClass(L, "Level", Quillworks::GetLevelScriptMethods());
    RegisterScriptClass(L, "Layer", Quillworks::GetLayerScriptMethods());
    RegisterScriptClass(L, "Viewport", Quillworks::GetViewportScriptMethods());
    RegisterScriptClass(L, "JukeBox", Quillworks::GetJukeBoxScriptMethods());
    RegisterScriptClass(L, "SpriteAnimation", Quillworks::GetSpriteAnimationScriptMethods());
    RegisterScriptClass(L, "ParticleSystem", Quillworks::GetParticleSystemScriptMethods());
    for (const char* const* name = Quillworks::kEmitterScriptNames; *name; ++name)
        RegisterScriptClass(L, *name, Quillworks::GetParticleEmitterScriptMethods());
}

} // namespace Lua
