#pragma once

struct lua_State;
struct luaL_Reg;
namespace Math {
struct ScriptProperty;
}

namespace Collision2D {

// Script method tables of the collision classes, ending in {null, null},
// registered under the names their objects push themselves with. Methods
// are called on the object (position 1), arguments from position 2.
const luaL_Reg* GetCollisionEngineScriptMethods();     // "CollisionEngine"
const luaL_Reg* GetCollisionLayerScriptMethods();      // "CollisionLayer"
const luaL_Reg* GetDynamicObjectScriptMethods();       // "DynamicObject"
const luaL_Reg* GetCollisionFrameScriptMethods();      // "CollisionFrame"
const luaL_Reg* GetCollisionAnimationScriptMethods();  // "CollisionAnimation"
const luaL_Reg* GetCollisionActorScriptMethods();      // "CollisionActor"
const luaL_Reg* GetDynamicCollisionCircleScriptMethods();
const luaL_Reg* GetDynamicCollisionLineSegmentScriptMethods();
const luaL_Reg* GetDynamicCollisionHotSpotScriptMethods();
const luaL_Reg* GetStaticCollisionCircleScriptMethods();
const luaL_Reg* GetStaticCollisionLineSegmentScriptMethods();
const luaL_Reg* GetTileMapScriptMethods();             // "CollisionTileMap"
const luaL_Reg* GetTileScriptMethods();                // "Tile"
const luaL_Reg* GetCellScriptMethods();                // "Cell"

// Property tables (obj.name), ending in a row without a name.
const Math::ScriptProperty* GetQuillRectScriptProperties();  // "QuillRect"
const Math::ScriptProperty* GetTileScriptProperties();
const Math::ScriptProperty* GetCellScriptProperties();
const Math::ScriptProperty* GetDynamicCollisionCircleScriptProperties();
const Math::ScriptProperty* GetDynamicCollisionLineSegmentScriptProperties();
const Math::ScriptProperty* GetStaticCollisionCircleScriptProperties();
const Math::ScriptProperty* GetStaticCollisionLineSegmentScriptProperties();

// Script constructors, offered as global functions of the class's name.
// Each pushes a new object that belongs to the script. There is none for
// the engine: clearing one resets counters that every engine shares, and a
// script could give it no layer.
int NewQuillRectFromScript(lua_State* L);
int NewCollisionLayerFromScript(lua_State* L);
int NewDynamicObjectFromScript(lua_State* L);
int NewTileMapFromScript(lua_State* L);

} // namespace Collision2D
