/*
 * Binds the engine to Lua: PushToScript wraps the engine as userdata named PhysicsEngine, and
 * kMethods maps each method name to a thin wrapper that fetches self, checks arguments and
 * forwards to the C++ method. Most wrappers first ask HasScriptArgument for the count they need
 * and return no results when it reports false; ids and values are then read from stack index 2 on,
 * after the engine. Results come back as pushed objects or nil, as flags through Script::PushFlag,
 * or stored into a table the caller passed. Templates cover the repeated shapes: per-body number
 * setters, {X, Y} getters, the two frame passes and the process-wide settings.
 */
#include "physics/Internal_PhysicsScript.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_ScriptMethods.h"

namespace Physics2D {

void PhysicsEngine::PushToScript(lua_State* state)
{
    PushUserdata(state, this, "PhysicsEngine");
}

namespace {

PhysicsEngine* Self(lua_State* L)
{
    return ScriptObjectSelf<PhysicsEngine>(L);
}

int32_t IdAt(lua_State* L, int index)
{
    // The script integer is narrowed to int32_t with a plain cast.
    return static_cast<int32_t>(CheckScriptInteger(L, index));
}

float NumberAt(lua_State* L, int index)
{
    return static_cast<float>(luaL_checknumber(L, index));
}

void PushObject(lua_State* L, Core::Object* object)
{
    // A null object reaches the script as nil.
    if (object)
        object->PushToScript(L);
    else
        lua_pushnil(L);
}

int AddRigidBody(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (HasScriptArgument(L, 1))
        engine->AddRigidBody(Core::Pointer<RigidBody>(Math::CheckScriptObject<RigidBody>(L, 2)));
    // The new id is not returned to the script; this wrapper always gives no results.
    return 0;
}

int RemoveRigidBody(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (HasScriptArgument(L, 1))
        engine->RemoveRigidBody(IdAt(L, 2));
    return 0;
}

// nil when neither id names a body.
int AddJoint(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 3))
        return 0;
    const int32_t id1 = IdAt(L, 2);
    const int32_t id2 = IdAt(L, 3);
    // The joint comes from argument 4, and nil comes back whenever AddJoint refuses it.
    PushObject(L, engine->AddJoint(id1, id2, Core::Pointer<Joint>(Math::CheckScriptObject<Joint>(L, 4))));
    return 1;
}

int RemoveJoint(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (HasScriptArgument(L, 1))
        engine->RemoveJoint(Math::CheckScriptObject<Joint>(L, 2));
    return 0;
}

int AddContact(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 3))
        return 0;
    const int32_t id1 = IdAt(L, 2);
    const int32_t id2 = IdAt(L, 3);
    // nil also when the contact's normal cannot be made a unit vector.
    PushObject(L, engine->AddContact(id1, id2, Core::Pointer<Contact>(Math::CheckScriptObject<Contact>(L, 4))));
    return 1;
}

int RemoveContact(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (HasScriptArgument(L, 1))
        engine->RemoveContact(Math::CheckScriptObject<Contact>(L, 2));
    return 0;
}

int GetRigidBody(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    // nil for an id out of range or for a removed body.
    PushObject(L, engine->GetRigidBody(IdAt(L, 2)).Get());
    return 1;
}

// Key k holds the body of id k; an id whose body was removed holds false,
// so the keys stay those of the ids.
int GetRigidBodyList(lua_State* L)
{
    const std::vector<Core::Pointer<RigidBody>>& bodies = Self(L)->GetRigidBodyList();
    // Preallocates one array entry per slot, the same as the C++ table.
    lua_createtable(L, static_cast<int>(bodies.size()), 0);
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i].Get())
            bodies[i]->PushToScript(L);
        else
            lua_pushboolean(L, 0);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int SetMassProperties(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int32_t id = IdAt(L, 2);
    // The body takes a copy of the MassProperties object passed as argument 3.
    return Script::PushFlag(L, engine->SetMassProperties(id, *Script::CheckMassProperties(L, 3)));
}

int GetMassProperties(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int32_t id = IdAt(L, 2);
    // Fills the MassProperties object at argument 3 in place; it is unchanged when the id names no
    // body.
    return Script::PushFlag(L, engine->GetMassProperties(id, *Script::CheckMassProperties(L, 3)));
}

// Used for orientation and angular velocity: one number at argument 3, and a flag back.
template <bool (PhysicsEngine::*Set)(int32_t, float)>
int SetNumberOfBody(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int32_t id = IdAt(L, 2);
    return Script::PushFlag(L, (engine->*Set)(id, NumberAt(L, 3)));
}

int SetRigidBodyVelocity(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int32_t id = IdAt(L, 2);
    luaL_checktype(L, 3, LUA_TTABLE);
    // The vector is read from the table at argument 3 and scaled by the engine, so the script
    // gives unscaled values.
    return Script::PushFlag(L, engine->SetRigidBodyVelocity(id, Math::ReadVector2D(L, 3)));
}

// Fills the given table {X, Y}.
template <class Value, bool (PhysicsEngine::*Get)(int32_t, Value&) const>
int GetXYOfBody(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int32_t id = IdAt(L, 2);
    luaL_checktype(L, 3, LUA_TTABLE);
    Value value;
    const bool found = (engine->*Get)(id, value);
    // The caller's table is left as it was when the id names no body; the flag is then false.
    if (found)
        Script::StoreXY(L, 3, value.x, value.y);
    return Script::PushFlag(L, found);
}

int RemoveRigidBodyForce(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 2))
        return 0;
    const int32_t id = IdAt(L, 2);
    return Script::PushFlag(L, engine->RemoveRigidBodyForce(id, IdAt(L, 3)));
}

int RemoveAllRigidBodyForces(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (!HasScriptArgument(L, 1))
        return 0;
    return Script::PushFlag(L, engine->RemoveAllRigidBodyForces(IdAt(L, 2)));
}

// Serves both Update and PostCollisionUpdate, with the step taken from argument 2.
template <void (PhysicsEngine::*Step)(float)>
int Pass(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (HasScriptArgument(L, 1))
        (engine->*Step)(NumberAt(L, 2));
    return 0;
}

int Reset(lua_State* L)
{
    Self(L)->Reset();
    return 0;
}

template <float (*Get)()>
int Setting(lua_State* L)
{
    // The result of Self is not used; the value comes from the process-wide settings, the same for
    // every engine.
    Self(L);
    lua_pushnumber(L, Get());
    return 1;
}

template <void (*Set)(float)>
int ChangeSetting(lua_State* L)
{
    Self(L);
    if (HasScriptArgument(L, 1))
        Set(NumberAt(L, 2));
    return 0;
}

int SetAccuracy(lua_State* L)
{
    PhysicsEngine* engine = Self(L);
    if (HasScriptArgument(L, 1)) {
        const long long iterations = CheckScriptInteger(L, 2);
        // Narrows into the unsigned range before SetAccuracy: -5 becomes 0, and then the floor of
        // 10, while 5000000000 becomes 0xFFFFFFFF.
        engine->SetAccuracy(iterations < 0 ? 0u : iterations > 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(iterations));
    }
    return 0;
}

int GetStaticBody(lua_State* L)
{
    Self(L);
    // Pushes the shared static body, which is the last engine's own only while no other engine has
    // replaced it.
    PushObject(L, PhysicsEngine::GetStaticBody());
    return 1;
}

// Ends with the {nullptr, nullptr} entry that terminates a luaL_Reg array.
const luaL_Reg kMethods[] = {
    {"AddRigidBody", AddRigidBody},
    {"CloneRigidBody", ScriptRowStub},
    {"RemoveRigidBody", RemoveRigidBody},
    {"AddJoint", AddJoint},
    {"RemoveJoint", RemoveJoint},
    {"AddContact", AddContact},
    {"RemoveContact", RemoveContact},
    {"GetRigidBody", GetRigidBody},
    {"GetRigidBodyList", GetRigidBodyList},
    {"SetMassProperties", SetMassProperties},
    {"GetMassProperties", GetMassProperties},
    {"SetRigidBodyOrientation", SetNumberOfBody<&PhysicsEngine::SetRigidBodyOrientation>},
    {"GetRigidBodyOrientation", ScriptRowStub},
    {"SetRigidBodyVelocity", SetRigidBodyVelocity},
    {"GetRigidBodyVelocity", GetXYOfBody<Math::Vector2D, &PhysicsEngine::GetRigidBodyVelocity>},
    {"SetRigidBodyAngularVelocity", SetNumberOfBody<&PhysicsEngine::SetRigidBodyAngularVelocity>},
    {"GetRigidBodyAngularVelocity", ScriptRowStub},
    {"GetRigidBodyCenterOfMass", GetXYOfBody<Math::Point2D, &PhysicsEngine::GetRigidBodyCenterOfMass>},
    {"AddRigidBodyForce", ScriptRowStub},
    {"RemoveRigidBodyForce", RemoveRigidBodyForce},
    {"RemoveAllRigidBodyForces", RemoveAllRigidBodyForces},
    {"Update", Pass<&PhysicsEngine::Update>},
    {"PostCollisionUpdate", Pass<&PhysicsEngine::PostCollisionUpdate>},
    {"SetContactListUpdate", ScriptRowStub},
    {"SetContactListUpdateData", ScriptRowStub},
    {"GetContactListUpdateData", ScriptRowStub},
    {"Reset", Reset},
    {"GetPlusInfinity", Setting<&PhysicsEngine::GetPlusInfinity>},
    {"GetMinusInfinity", Setting<&PhysicsEngine::GetMinusInfinity>},
    {"GetSimulationStep", Setting<&PhysicsEngine::GetSimulationStep>},
    {"GetSimulationInverseStep", Setting<&PhysicsEngine::GetSimulationInverseStep>},
    {"SetMaximumSimulationStep", ChangeSetting<&PhysicsEngine::SetMaximumSimulationStep>},
    {"GetMaximumSimulationStep", Setting<&PhysicsEngine::GetMaximumSimulationStep>},
    {"SetAccuracy", SetAccuracy},
    {"GetAccuracy", ScriptRowGetNumber<&Self, &PhysicsEngine::GetAccuracy>},
    {"SetScale", ChangeSetting<&PhysicsEngine::SetScale>},
    {"GetScale", Setting<&PhysicsEngine::GetScale>},
    {"GetEpsilon", Setting<&PhysicsEngine::GetEpsilon>},
    {"GetStaticBody", GetStaticBody},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetPhysicsEngineScriptMethods()
{
    // The table has static storage, so the pointer stays valid for the whole program.
    return kMethods;
}

} // namespace Physics2D
