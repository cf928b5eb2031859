/*
 * Binds forces to Lua. Each force's script type name is its registered class name with the
 * "Physics2D::" prefix stripped, and its method table routes script calls to Force members.
 * Constructors build constant, gravity or drag forces from script arguments and push them as new
 * script objects.
 */
#include "physics/Internal_PhysicsScript.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptMethods.h"

#include <cstring>

namespace Physics2D {

// Returns a pointer into className just past the prefix, so the result lives as long as className
// does; e.g. "Physics2D::DragForce" yields "DragForce", while a null or otherwise prefixed name
// yields fallback.
const char* PhysicsScriptName(const char* className, const char* fallback)
{
    static const char kPrefix[] = "Physics2D::";
    if (!className || std::strncmp(className, kPrefix, sizeof(kPrefix) - 1) != 0)
        return fallback;
    return className + sizeof(kPrefix) - 1;
}

void Force::SetBody(RigidBody* b)
{
    // A null body attaches with an empty frame, and AttachBody then keeps the position as given.
    AttachBody(b, b ? b->GetFrame() : BodyFrame());
}

void Force::PushToScript(lua_State* state)
{
    PushUserdata(state, this, PhysicsScriptName(GetClassName(), "Force"));
}

namespace {

Force* Self(lua_State* L)
{
    return ScriptObjectSelf<Force>(L);
}

// The step is read from stack slot 2, after the object itself. Update's alive flag is dropped, so
// the script gets no return value.
int UpdateForce(lua_State* L)
{
    Force* force = Self(L);
    if (HasScriptArgument(L, 1))
        force->Update(static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

// Returned by GetForceScriptMethods; the trailing null pair ends the list as luaL_Reg arrays
// require.
const luaL_Reg kMethods[] = {
    {"Initialize", ScriptRowSetBody<&Self, &Force::SetBody>},
    {"Evaluate", ScriptRowSetNumber<&Self, &Force::Evaluate>},
    {"Update", UpdateForce},
    {"SetPosition", ScriptRowSetPoint<&Self, &Force::SetPosition>},
    {"GetPosition", ScriptRowGetPoint<&Self, &Force::GetPosition>},
    {"GetVector", ScriptRowGetVector<&Self, &Force::GetVector>},
    {"GetBody", ScriptRowGetBody<&Self, &Force::GetBody>},
    {"GetTime", ScriptRowGetNumber<&Self, &Force::GetTime>},
    {"SetTimeToLive", ScriptRowSetNumber<&Self, &Force::SetTimeToLive>},
    {"GetTimeToLive", ScriptRowGetNumber<&Self, &Force::GetTimeToLive>},
    {"GetEvaluatedForce", ScriptRowGetVector<&Self, &Force::GetEvaluatedForce>},
    {"GetEvaluatedTorque", ScriptRowGetNumber<&Self, &Force::GetEvaluatedTorque>},
    {nullptr, nullptr},
};

// Pushes the new force under its stripped class name and reports one return value.
int PushNew(lua_State* L, Force* force)
{
    Math::PushNewScriptObject(L, force, PhysicsScriptName(force->GetClassName(), "Force"));
    return 1;
}

float NumberAt(lua_State* L, int index)
{
    return static_cast<float>(luaL_checknumber(L, index));
}

} // namespace

const luaL_Reg* GetForceScriptMethods()
{
    return kMethods;
}

// By argument count: (vector | torque, life); (position, vector, life) or
// (direction | angle, magnitude, life); (position, direction | angle,
// magnitude, life). Points and vectors are tables {X, Y}, a number where a
// direction goes is an angle in degrees.
int NewConstantForceFromScript(lua_State* L)
{
    // With no argument or one argument, the zero default is built.
    const int n = lua_gettop(L);
    if (n <= 1)
        return PushNew(L, new ConstantForce(Math::Vector2D(), 0.0f));
    if (n == 2) {
        const float life = NumberAt(L, 2);
        if (lua_istable(L, 1))
            return PushNew(L, new ConstantForce(Math::ReadVector2D(L, 1), life));
        return PushNew(L, new ConstantForce(NumberAt(L, 1), life));
    }
    if (n == 3) {
        const float life = NumberAt(L, 3);
        // With three arguments, a table in slot 2 means (position, vector, life). Otherwise slot 2
        // is the magnitude, and slot 1 chooses between a direction table and an angle; e.g. (90,
        // 5, 2) is angle 90, magnitude 5, life 2.
        if (lua_istable(L, 2))
            return PushNew(L, new ConstantForce(Math::ReadPoint2D(L, 1), Math::ReadVector2D(L, 2), life));
        const float magnitude = NumberAt(L, 2);
        if (lua_istable(L, 1))
            return PushNew(L, new ConstantForce(Math::ReadVector2D(L, 1), magnitude, life));
        return PushNew(L, new ConstantForce(NumberAt(L, 1), magnitude, life));
    }
    // Four or more arguments take this path, and arguments beyond the fourth are ignored.
    const float life = NumberAt(L, 4);
    const float magnitude = NumberAt(L, 3);
    const Math::Point2D position = Math::ReadPoint2D(L, 1);
    if (lua_istable(L, 2))
        return PushNew(L, new ConstantForce(position, Math::ReadVector2D(L, 2), magnitude, life));
    return PushNew(L, new ConstantForce(position, NumberAt(L, 2), magnitude, life));
}

// (direction {X, Y}, factor); otherwise the default pull of (0, -9.8).
int NewGravityForceFromScript(lua_State* L)
{
    // A lone direction table still gives the default, since the factor in slot 2 is required.
    if (lua_gettop(L) > 1 && lua_istable(L, 1))
        return PushNew(L, new GravityForce(Math::ReadVector2D(L, 1), NumberAt(L, 2)));
    return PushNew(L, new GravityForce());
}

// (linear drag, angular drag); otherwise no drag.
int NewDragForceFromScript(lua_State* L)
{
    // A single argument also falls back to no drag.
    if (lua_gettop(L) > 1)
        return PushNew(L, new DragForce(NumberAt(L, 1), NumberAt(L, 2)));
    return PushNew(L, new DragForce(0.0f, 0.0f));
}

} // namespace Physics2D
