#include "physics/Internal_PhysicsScript.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_ScriptMethods.h"

namespace Physics2D {

// Every kind pushes itself under its own name ("JointNail", "Contact", ...);
// all of them offer the joint's methods.
void Joint::PushToScript(lua_State* state)
{
    PushUserdata(state, this, PhysicsScriptName(GetClassName(), "Joint"));
}

namespace {

Joint* Self(lua_State* L)
{
    return ScriptObjectSelf<Joint>(L);
}

int SetActive(lua_State* L)
{
    Joint* joint = Self(L);
    if (HasScriptArgument(L, 1))
        joint->SetActive(luaL_checknumber(L, 2) != 0);
    return 0;
}

const luaL_Reg kMethods[] = {
    {"SetActive", SetActive},
    {"IsActive", ScriptRowGetFlag<&Self, &Joint::IsActive>},
    {"IsLimit", ScriptRowGetFlag<&Self, &Joint::IsActive>},
    {"GetBody1", ScriptRowGetBody<&Self, &Joint::GetBody1>},
    {"GetBody2", ScriptRowGetBody<&Self, &Joint::GetBody2>},
    {nullptr, nullptr},
};

int PushNew(lua_State* L, Joint* joint)
{
    Math::PushNewScriptObject(L, joint, PhysicsScriptName(joint->GetClassName(), "Joint"));
    return 1;
}

float NumberAt(lua_State* L, int index)
{
    return static_cast<float>(luaL_checknumber(L, index));
}

} // namespace

const luaL_Reg* GetJointScriptMethods()
{
    return kMethods;
}

// The arguments are ignored.
int NewJointFromScript(lua_State* L)
{
    return PushNew(L, new Joint());
}

// (anchor {X, Y}, error reduction)
int NewJointNailFromScript(lua_State* L)
{
    const Math::Point2D anchor = Math::ReadPoint2D(L, 1);
    return PushNew(L, new JointNail(anchor, NumberAt(L, 2)));
}

// (anchor, angle limit, error reduction); otherwise a joint that builds
// no rows until it is loaded.
int NewJointHingeFromScript(lua_State* L)
{
    if (lua_gettop(L) > 2 && lua_istable(L, 1))
        return PushNew(L, new JointHinge(Math::ReadPoint2D(L, 1), NumberAt(L, 2), NumberAt(L, 3)));
    return PushNew(L, new JointHinge());
}

// (anchor, axis, stiffness, damping, error reduction)
int NewJointSpringFromScript(lua_State* L)
{
    if (lua_gettop(L) > 4 && lua_istable(L, 1))
        return PushNew(L, new JointSpring(Math::ReadPoint2D(L, 1), Math::ReadVector2D(L, 2), NumberAt(L, 3), NumberAt(L, 4),
                                          NumberAt(L, 5)));
    return PushNew(L, new JointSpring());
}

// (axis, error reduction)
int NewJointSliderFromScript(lua_State* L)
{
    if (lua_gettop(L) > 1 && lua_istable(L, 1))
        return PushNew(L, new JointSlider(Math::ReadVector2D(L, 1), NumberAt(L, 2)));
    return PushNew(L, new JointSlider());
}

// (error reduction)
int NewJointFixedFromScript(lua_State* L)
{
    if (lua_gettop(L) >= 1)
        return PushNew(L, new JointFixed(NumberAt(L, 1)));
    return PushNew(L, new JointFixed());
}

// (target relative angular velocity, maximum torque)
int NewJointAngularMotorFromScript(lua_State* L)
{
    if (lua_gettop(L) > 1)
        return PushNew(L, new JointAngularMotor(NumberAt(L, 1), NumberAt(L, 2)));
    return PushNew(L, new JointAngularMotor());
}

} // namespace Physics2D
