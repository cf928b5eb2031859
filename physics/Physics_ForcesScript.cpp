/*
 * Binds a body's force container to Lua as a plain pointer named "Forces". SetBody resolves the
 * body's own frame. The method table routes adding, removing and clearing forces to the container,
 * returning the slot index or a success flag.
 */
#include "physics/Internal_PhysicsScript.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_ScriptMethods.h"

namespace Physics2D {

void Forces::SetBody(RigidBody* b)
{
    AttachBody(b, b ? b->GetFrame() : BodyFrame());
}

void Forces::PushToScript(lua_State* state)
{
    Math::PushScriptPointer(state, this, "Forces");
}

namespace {

Forces* Self(lua_State* L)
{
    return ScriptPointerSelf<Forces>(L);
}

int AddForce(lua_State* L)
{
    Forces* forces = Self(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // The pushed index is the slot the force took, possibly a reused freed one, and is the index
    // RemoveForce expects later.
    lua_pushnumber(L, forces->AddForce(Core::Pointer<Force>(Math::CheckScriptObject<Force>(L, 2))));
    return 1;
}

int RemoveForce(lua_State* L)
{
    Forces* forces = Self(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    return Script::PushFlag(L, forces->RemoveForce(static_cast<int32_t>(CheckScriptInteger(L, 2))));
}

int RemoveAllForces(lua_State* L)
{
    return Script::PushFlag(L, Self(L)->RemoveAllForces());
}

// UpdateForces is listed but routed to ScriptRowStub, so scripts cannot drive the update through
// this table.
const luaL_Reg kMethods[] = {
    {"SetBody", ScriptRowSetBody<&Self, &Forces::SetBody>},
    {"GetBody", ScriptRowGetBody<&Self, &Forces::GetBody>},
    {"AddForce", AddForce},
    {"RemoveForce", RemoveForce},
    {"RemoveAllForces", RemoveAllForces},
    {"UpdateForces", ScriptRowStub},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetForcesScriptMethods()
{
    return kMethods;
}

} // namespace Physics2D
