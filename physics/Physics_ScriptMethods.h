#pragma once

struct lua_State;
struct luaL_Reg;

namespace Physics2D {

// Script method tables of the physics classes, ending in {null, null}.
const luaL_Reg* GetPhysicsEngineScriptMethods();   // "PhysicsEngine"
const luaL_Reg* GetRigidBodyScriptMethods();       // "RigidBody"
const luaL_Reg* GetMassPropertiesScriptMethods();  // "MassProperties"
// One table serves the base and every joint kind and contact ("Joint",
// "JointNail", ..., "Contact"), one every force kind ("Force",
// "ConstantForce", "GravityForce", "DragForce").
const luaL_Reg* GetJointScriptMethods();
const luaL_Reg* GetForceScriptMethods();
const luaL_Reg* GetForcesScriptMethods();          // "Forces"

// Script constructors, offered as global functions of the class's name.
// The new object belongs to the script until the engine also holds it.
int NewMassPropertiesFromScript(lua_State* L);
int NewJointFromScript(lua_State* L);
int NewJointNailFromScript(lua_State* L);
int NewJointHingeFromScript(lua_State* L);
int NewJointSpringFromScript(lua_State* L);
int NewJointSliderFromScript(lua_State* L);
int NewJointFixedFromScript(lua_State* L);
int NewJointAngularMotorFromScript(lua_State* L);
int NewConstantForceFromScript(lua_State* L);
int NewGravityForceFromScript(lua_State* L);
int NewDragForceFromScript(lua_State* L);

// The script class name of a physics object: its registered class name
// without the namespace ("Physics2D::JointNail" gives "JointNail"), or
// `fallback` for a class registered under no such name.
const char* PhysicsScriptName(const char* className, const char* fallback);

} // namespace Physics2D
