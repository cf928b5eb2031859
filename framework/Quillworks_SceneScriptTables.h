#pragma once

// Script method tables of the level and what it holds: each a luaL_Reg
// array ending in {null, null}, standing beside its class. Methods are
// called on the object's userdata (self first, then the arguments).

struct luaL_Reg;

namespace Quillworks {

const luaL_Reg* GetLevelScriptMethods();          // "Level"
const luaL_Reg* GetGameScriptMethods();           // "Game"
const luaL_Reg* GetLayerScriptMethods();          // "Layer"
const luaL_Reg* GetViewportScriptMethods();       // "Viewport"
const luaL_Reg* GetJukeBoxScriptMethods();        // "JukeBox"
const luaL_Reg* GetSpriteAnimationScriptMethods(); // "SpriteAnimation"
// The particle system's own rows and its base's ("ParticleSystem"), without
// the game object's.
const luaL_Reg* GetParticleSystemScriptMethods();
// One table for every emitter kind, under each of these names (the list
// ends in null).
const luaL_Reg* GetParticleEmitterScriptMethods();
extern const char* const kEmitterScriptNames[];

} // namespace Quillworks
