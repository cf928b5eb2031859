/*
 * Exposes RigidBody to Lua scripts. A body is pushed as userdata tagged "RigidBody", and each
 * method below recovers it through Self, reads its arguments and calls the matching C++ member.
 * GetRigidBodyScriptMethods hands out the table of names and functions.
 */
#include "physics/Internal_PhysicsScript.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptMethods.h"

namespace Physics2D {

void RigidBody::PushToScript(lua_State* state)
{
    PushUserdata(state, this, "RigidBody");
}

namespace {

RigidBody* Self(lua_State* L)
{
    return ScriptObjectSelf<RigidBody>(L);
}

int SetMassProperties(lua_State* L)
{
    RigidBody* body = Self(L);
    // The body sits in stack slot 1, so the mass properties are read from slot 2.
    if (HasScriptArgument(L, 1))
        body->SetMassProperties(*Script::CheckMassProperties(L, 2));
    return 0;
}

int GetMassProperties(lua_State* L)
{
    // A temporary copy of the body's mass properties is what gets pushed.
    Script::PushMassProperties(L, MassProperties(Self(L)->GetMassProperties()));
    return 1;
}

// The table {X, Y} of the last argument, which must be a table.
template <void (RigidBody::*Set)(const Math::Vector2D&)>
int SetXY(lua_State* L)
{
    RigidBody* body = Self(L);
    // Only the last argument is read; a call whose last argument is not a table changes nothing.
    const int last = lua_gettop(L);
    if (last >= 2 && lua_istable(L, last))
        (body->*Set)(Math::ReadVector2D(L, last));
    return 0;
}

template <const Math::Matrix3& (RigidBody::*Get)() const>
int Matrix(lua_State* L)
{
    return Script::PushMatrix(L, (Self(L)->*Get)());
}

int AddForce(lua_State* L)
{
    RigidBody* body = Self(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    Force* force = Math::CheckScriptObject<Force>(L, 2);
    // The returned index is what RemoveForce expects later.
    lua_pushnumber(L, body->AddForce(Core::Pointer<Force>(force)));
    return 1;
}

int RemoveForce(lua_State* L)
{
    RigidBody* body = Self(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // The index is read from slot 2 and the result is pushed as a flag.
    return Script::PushFlag(L, body->RemoveForce(static_cast<int32_t>(CheckScriptInteger(L, 2))));
}

int RemoveAllForces(lua_State* L)
{
    return Script::PushFlag(L, Self(L)->RemoveAllForces());
}

const luaL_Reg kMethods[] = {
    {"SetMassProperties", SetMassProperties},
    {"GetMassProperties", GetMassProperties},
    {"SetVelocity", SetXY<&RigidBody::SetVelocity>},
    {"GetVelocity", ScriptRowGetVector<&Self, &RigidBody::GetVelocity>},
    {"SetAngularVelocity", ScriptRowSetNumber<&Self, &RigidBody::SetAngularVelocity>},
    {"GetAngularVelocity", ScriptRowGetNumber<&Self, &RigidBody::GetAngularVelocity>},
    {"SetPosition", SetXY<&RigidBody::SetPosition>},
    {"GetPosition", ScriptRowGetPoint<&Self, &RigidBody::GetPosition>},
    {"SetOrientation", ScriptRowSetNumber<&Self, &RigidBody::SetOrientation>},
    {"GetOrientation", ScriptRowGetNumber<&Self, &RigidBody::GetOrientation>},
    {"GetMatrix", Matrix<&RigidBody::GetMatrix>},
    {"GetRotationMatrix", Matrix<&RigidBody::GetRotationMatrix>},
    {"GetInverseMatrix", Matrix<&RigidBody::GetInverseMatrix>},
    {"GetCenterOfMass", ScriptRowGetPoint<&Self, &RigidBody::GetCenterOfMass>},
    {"SetData", ScriptRowStub},
    {"GetData", ScriptRowStub},
    {"AddForce", AddForce},
    {"RemoveForce", RemoveForce},
    {"RemoveAllForces", RemoveAllForces},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetRigidBodyScriptMethods()
{
    return kMethods;
}

} // namespace Physics2D
