#pragma once

struct lua_State;

namespace Lua {

// The collision and physics classes' method and property tables, the four
// collision-record methods of "GameObject" and "Sprite", and the script
// constructors as global functions named after their classes.
void RegisterCollisionPhysicsTables(lua_State* L);

} // namespace Lua
