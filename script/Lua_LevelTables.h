#pragma once

struct lua_State;

namespace Lua {

// The tables of "Game", "Level", "Layer", "Viewport", "JukeBox",
// "SpriteAnimation", the particle system's own rows and the seven emitters.
void RegisterLevelTables(lua_State* L);

} // namespace Lua
