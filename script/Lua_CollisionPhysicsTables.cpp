/*
 * Registers the collision and physics script bindings in three passes over static tables: method
 * rows per class, property rows per class, then constructors as globals. Each getter is called
 * once at registration, and every name goes through the binder, so a name listed twice gets both
 * sets of rows. RegisterScriptClasses runs this last, after the framework tables, so its
 * GameObject and Sprite rows add to those.
 */
#include "script/Lua_CollisionPhysicsTables.h"

#include "script/Lua_Binder.h"

#include "collision/Collision_ScriptMethods.h"
#include "framework/Quillworks_GameObjectCollidedScript.h"
#include "physics/Physics_ScriptMethods.h"

#include <lua.hpp>

namespace Lua {

namespace {

// Pairs a registry class name with a function that returns the rows RegisterScriptClass reads.
struct ClassTable {
    const char* name;
    const luaL_Reg* (*methods)();
};

// Unlike kConstructors, this array has no end row; the loop ranges over its fixed size.
const ClassTable kTables[] = {
    {"CollisionEngine", &Collision2D::GetCollisionEngineScriptMethods},
    {"CollisionLayer", &Collision2D::GetCollisionLayerScriptMethods},
    {"DynamicObject", &Collision2D::GetDynamicObjectScriptMethods},
    {"CollisionFrame", &Collision2D::GetCollisionFrameScriptMethods},
    {"CollisionAnimation", &Collision2D::GetCollisionAnimationScriptMethods},
    {"CollisionActor", &Collision2D::GetCollisionActorScriptMethods},
    {"DynamicCollisionCircle", &Collision2D::GetDynamicCollisionCircleScriptMethods},
    {"DynamicCollisionLineSegment", &Collision2D::GetDynamicCollisionLineSegmentScriptMethods},
    {"DynamicCollisionHotSpot", &Collision2D::GetDynamicCollisionHotSpotScriptMethods},
    {"StaticCollisionCircle", &Collision2D::GetStaticCollisionCircleScriptMethods},
    {"StaticCollisionLineSegment", &Collision2D::GetStaticCollisionLineSegmentScriptMethods},
    {"CollisionTileMap", &Collision2D::GetTileMapScriptMethods},
    {"Tile", &Collision2D::GetTileScriptMethods},
    {"Cell", &Collision2D::GetCellScriptMethods},
    {"PhysicsEngine", &Physics2D::GetPhysicsEngineScriptMethods},
    {"RigidBody", &Physics2D::GetRigidBodyScriptMethods},
    {"MassProperties", &Physics2D::GetMassPropertiesScriptMethods},
    {"Joint", &Physics2D::GetJointScriptMethods},
    {"Force", &Physics2D::GetForceScriptMethods},
    {"Forces", &Physics2D::GetForcesScriptMethods},
    // The kinds that push themselves under their own names offer their
    // base's methods.
    {"JointNail", &Physics2D::GetJointScriptMethods},
    {"JointHinge", &Physics2D::GetJointScriptMethods},
    {"JointSpring", &Physics2D::GetJointScriptMethods},
    {"JointSlider", &Physics2D::GetJointScriptMethods},
    {"JointFixed", &Physics2D::GetJointScriptMethods},
    {"JointAngularMotor", &Physics2D::GetJointScriptMethods},
    {"Contact", &Physics2D::GetJointScriptMethods},
    {"ConstantForce", &Physics2D::GetForceScriptMethods},
    {"GravityForce", &Physics2D::GetForceScriptMethods},
    {"DragForce", &Physics2D::GetForceScriptMethods},
    // Of the game objects, only these two have collision records.
    {"GameObject", &Quillworks::GetCollidedDataScriptMethods},
    {"Sprite", &Quillworks::GetCollidedDataScriptMethods},
};

struct ClassProperties {
    const char* name;
    const Math::ScriptProperty* (*properties)();
};

// QuillRect has properties but no method row above, so RegisterScriptProperties creates its
// metatable. Its __index then looks in an empty method table before trying the properties.
const ClassProperties kProperties[] = {
    {"QuillRect", &Collision2D::GetQuillRectScriptProperties},
    {"Tile", &Collision2D::GetTileScriptProperties},
    {"Cell", &Collision2D::GetCellScriptProperties},
    {"DynamicCollisionCircle", &Collision2D::GetDynamicCollisionCircleScriptProperties},
    {"DynamicCollisionLineSegment", &Collision2D::GetDynamicCollisionLineSegmentScriptProperties},
    {"StaticCollisionCircle", &Collision2D::GetStaticCollisionCircleScriptProperties},
    {"StaticCollisionLineSegment", &Collision2D::GetStaticCollisionLineSegmentScriptProperties},
};

// Must end with the null row that the loop below stops at.
const luaL_Reg kConstructors[] = {
    {"QuillRect", &Collision2D::NewQuillRectFromScript},
    {"CollisionLayer", &Collision2D::NewCollisionLayerFromScript},
    {"DynamicObject", &Collision2D::NewDynamicObjectFromScript},
    {"CollisionTileMap", &Collision2D::NewTileMapFromScript},
    {"MassProperties", &Physics2D::NewMassPropertiesFromScript},
    {"Joint", &Physics2D::NewJointFromScript},
    {"JointNail", &Physics2D::NewJointNailFromScript},
    {"JointHinge", &Physics2D::NewJointHingeFromScript},
    {"JointSpring", &Physics2D::NewJointSpringFromScript},
    {"JointSlider", &Physics2D::NewJointSliderFromScript},
    {"JointFixed", &Physics2D::NewJointFixedFromScript},
    {"JointAngularMotor", &Physics2D::NewJointAngularMotorFromScript},
    {"ConstantForce", &Physics2D::NewConstantForceFromScript},
    {"GravityForce", &Physics2D::NewGravityForceFromScript},
    {"DragForce", &Physics2D::NewDragForceFromScript},
    {nullptr, nullptr},
};

} // namespace

void RegisterCollisionPhysicsTables(lua_State* L)
{
    for (const ClassTable& table : kTables)
        RegisterScriptClass(L, table.name, table.methods());
    // Runs after every method table exists. The property closures hold the same method table, so
    // methods registered later would still shadow properties.
    for (const ClassProperties& table : kProperties)
        RegisterScriptProperties(L, table.name, table.properties());
    for (const luaL_Reg* row = kConstructors; row->name; ++row) {
        lua_pushcfunction(L, row->func);
        // LUA_GLOBALSINDEX is the Lua 5.1 globals pseudo-index. Each constructor becomes a global
        // such as Joint, kept apart from the registry metatable of the same name.
        lua_setfield(L, LUA_GLOBALSINDEX, row->name);
    }
}

} // namespace Lua
