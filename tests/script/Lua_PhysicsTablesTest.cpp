/*
 * Checks the Lua tables bound to the physics classes against a two-body world whose objects are
 * published as script globals. Each chunk runs through Results, and its returned values are
 * compared as one space-separated string. Where a case has a C++ check, that check confirms the
 * script's write reached the native object. SetUp has to build the helpers and globals before any
 * chunk runs. TearDown clears the script globals and collects garbage before it releases the C++
 * pointers.
 */
#include "Script_TestEngine.h"

#include "core/Core_Pointer.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "script/Lua_Binder.h"

#include <lua.hpp>

#include <functional>
#include <string>

namespace {

using namespace Physics2D;

using ScriptTest::Results;

// A world with two bodies (ids 1 and 2), a nail between them and a force
// on the first, each in a script global.
class PhysicsTables : public ScriptTest::Engine {
protected:
    void SetUp() override
    {
        Engine::SetUp();
        // Global and the stack calls below push into this state, so the globals are visible to the
        // chunks the tests run in it.
        L = Shared();
        // The RigidBody case expects a className of 'Matrix', which is what this script-level
        // CreateMatrix returns.
        Do("function CreateMatrix() return { className = 'Matrix' } end\n"
           "function Len(t) local n = 0 for _ in pairs(t) do n = n + 1 end return n end");
        world = new PhysicsEngine();
        // Mass 2, inertia 1, centre at the origin; the script form MassProperties(8, 2, ...) shows
        // the second argument is inertia, since its inverse reads 0.5.
        const MassProperties mass(2.0f, 1.0f, Math::Point2D(0, 0));
        first = new RigidBody(mass, RigidBody::Euler, nullptr, nullptr, nullptr);
        second = new RigidBody(mass, RigidBody::Euler, nullptr, nullptr, nullptr);
        // Second body sits at (10, 0), so the nail at (5, 0) lies midway between the two bodies.
        second->SetPosition(Math::Vector2D(10, 0));
        // The ids 1 and 2 used by AddJoint and by the scripts depend on this adding order; firstId
        // is kept so a later test can remove the body.
        firstId = world->AddRigidBody(first);
        world->AddRigidBody(second);
        // The world returns a plain Joint pointer, and the fixture never deletes it.
        nail = world->AddJoint(1, 2, Core::Pointer<Joint>(new JointNail(Math::Point2D(5, 0), 0.5f)));
        // Vector (1, 0) is what the Force case reads back as X = 1.
        force = new ConstantForce(Math::Vector2D(1, 0), 0.0f);
        first->AddForce(force);
        Global("world", world.Get());
        Global("body", first.Get());
        Global("nail", nail);
        Global("force", force.Get());
        // The body's force collection is pushed directly rather than through Global and stored as
        // the script global 'forces'.
        first->GetForces().PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, "forces");
    }
    void TearDown() override
    {
        // Script handles are dropped and collected first, so nothing in Lua still refers to the
        // objects when the pointers below let them go.
        Do("world, body, nail, force, forces = nil; collectgarbage('collect')");
        force = nullptr;
        first = second = nullptr;
        world = nullptr;
        Engine::TearDown();
    }
    // Pushes the object's script table and stores it under the given global name, leaving the
    // stack as it was.
    void Global(const char* name, Core::Object* object)
    {
        object->PushToScript(L);
        lua_setfield(L, LUA_GLOBALSINDEX, name);
    }

    lua_State* L = nullptr;
    Core::Pointer<PhysicsEngine> world;
    Core::Pointer<RigidBody> first;
    Core::Pointer<RigidBody> second;
    // Owned by the world, not by this fixture.
    Joint* nail = nullptr;
    Core::Pointer<Force> force;
    int32_t firstId = 0;
};

TEST_F(PhysicsTables, EveryClassReadsAndWritesThroughItsTable)
{
    struct Case {
        const char* table;
        const char* chunk;
        std::string expected;
        std::function<void()> check;
    };
    // Worked values: SetAccuracy(5) reads back 10; body 9 does not exist, so it gives nil; mass 4
    // gives inverse 0.25 and inertia 2 gives 0.5; a default MassProperties has mass 0; booleans
    // come back from the joint as 0 and 1; RemoveForce on an index that is already free returns 0,
    // leaving one free slot.
    const Case cases[] = {
        {"PhysicsEngine",
         "world:SetAccuracy(5)\nlocal list = world:GetRigidBodyList()\n"
         "return world:GetAccuracy(), #list, list[2] == world:GetRigidBody(2), world:GetRigidBody(9)",
         "10 2 true nil", [&] { EXPECT_EQ(world->GetAccuracy(), 10u); }},
        {"RigidBody", "body:SetOrientation(30)\nreturn math.floor(body:GetOrientation() + 0.5), body:GetMatrix().className",
         "30 Matrix", [&] { EXPECT_NEAR(first->GetOrientation(), 30.0f, 1e-4f); }},
        {"MassProperties",
         "local m = body:GetMassProperties()\nm:SetMass(4)\nbody:SetMassProperties(m)\n"
         "local n = MassProperties(8, 2, {X = 1, Y = 0})\n"
         "return m:GetInverseMass(), n:GetInverseInertia(), n:GetCenterOfMass().X, MassProperties():GetMass()",
         "0.25 0.5 1 0", [&] { EXPECT_FLOAT_EQ(first->GetMassProperties().GetMass(), 4.0f); }},
        {"Joint", "nail:SetActive(0)\nreturn nail:IsActive(), nail:IsLimit(), nail:GetBody2() == world:GetRigidBody(2)",
         "0 0 true", [&] { EXPECT_FALSE(nail->IsActive()); }},
        {"Force", "force:SetTimeToLive(3)\nreturn force:GetTimeToLive(), force:GetVector().X, force:GetBody() == body",
         "3 1 true", [&] { EXPECT_FLOAT_EQ(force->GetTimeToLive(), 3.0f); }},
        {"Forces",
         "local g = GravityForce({X = 0, Y = -2}, 5)\nlocal index = forces:AddForce(g)\n"
         "return index, forces:RemoveForce(index), forces:RemoveForce(index), forces:GetBody() == body",
         "1 1 0 true", [&] { EXPECT_EQ(first->GetForces().GetFreeSlots().size(), 1u); }},
    };
    for (const Case& c : cases) {
        // The table name tags any mismatch, and the check runs after the chunk so it sees the
        // chunk's writes.
        EXPECT_EQ(Results(L, c.chunk), c.expected) << c.table;
        if (c.check)
            c.check();
    }
}

TEST_F(PhysicsTables, AVelocitySetByAScriptMovesTheBodyInOneStep)
{
    // With no forces and no joint, only the velocity can move the body during the step.
    first->RemoveAllForces();
    world->RemoveJoint(nail);
    // Below the longest step the world takes at once.
    const float dt = 0.01f;
    // This keeps the Update below to a single step, so displacement is exactly velocity times dt.
    ASSERT_LT(dt, PhysicsEngine::GetMaximumSimulationStep());
    const Math::Point2D before = first->GetPosition();
    // Body 7 does not exist, so setting its velocity returns 0; GetRigidBodyVelocity fills the
    // table it is given.
    EXPECT_EQ(Results(L, "local v = {}\nlocal set = world:SetRigidBodyVelocity(1, {X = 20, Y = -10})\n"
                         "return set, world:GetRigidBodyVelocity(1, v), v.X, v.Y, world:SetRigidBodyVelocity(7, {X = 0, Y = 0})"),
              "1 1 20 -10 0");
    // The expected displacement uses the velocity the body actually holds, not the numbers the
    // script passed.
    const Math::Vector2D velocity = first->GetVelocity();
    world->Update(dt);
    EXPECT_NEAR(first->GetPosition().x - before.x, velocity.x * dt, 1e-4f);
    EXPECT_NEAR(first->GetPosition().y - before.y, velocity.y * dt, 1e-4f);
    // Guards against a zero velocity, which would make both checks above pass trivially.
    EXPECT_GT(first->GetPosition().x, before.x);

    // The body's own setter is not scaled; the next step moves it by 3 * dt.
    Do("body:SetVelocity({X = 3, Y = 0})");
    const float x = first->GetPosition().x;
    world->Update(dt);
    EXPECT_NEAR(first->GetPosition().x - x, 3.0f * dt, 1e-4f);
    // A position comes back as a Point2D object, and the velocity set by the body's own setter
    // reads back 3.
    EXPECT_EQ(Results(L, "local p = body:GetPosition()\nreturn p.className, math.floor(body:GetVelocity().X + 0.5)"),
              "Point2D 3");
}

TEST_F(PhysicsTables, ScriptMadeForcesAndJointsReachTheWorld)
{
    struct Case {
        const char* chunk;
        std::string expected;
    };
    // The one-number form ConstantForce(5, 0) gives torque 5 and no force. Drag on a spin of 180
    // gives torque -180. Unknown body ids make AddJoint return nil. Body id 0 still gives the
    // hinge a second body, but not this body. RemoveRigidBodyForce without its index gives nil.
    const Case cases[] = {
        // Angle 90 and magnitude 2: about (0, 2); direction (3, 4) and 10: (6, 8).
        {"local f = ConstantForce(90, 2, 0)\nreturn math.floor(f:GetVector().Y + 0.5), f:GetPosition().X",
         "2 0"},
        {"local f = ConstantForce({X = 3, Y = 4}, 10, 0)\nreturn math.floor(f:GetVector().X + 0.5), "
         "math.floor(f:GetVector().Y + 0.5)",
         "6 8"},
        {"local f = ConstantForce({X = 1, Y = 1}, {X = 0, Y = 5}, 2)\nreturn f:GetPosition().X, f:GetVector().Y, "
         "f:GetTimeToLive()",
         "1 5 2"},
        {"local f = ConstantForce(5, 0)\nf:Evaluate(0.1)\nreturn f:GetEvaluatedTorque(), f:GetEvaluatedForce().X", "5 0"},
        {"local d = DragForce(1, 1)\nd:Initialize(body)\nbody:SetAngularVelocity(180)\nd:Evaluate(0.1)\n"
         "return math.floor(d:GetEvaluatedTorque() + 0.5)",
         "-180"},
        {"local j = world:AddJoint(1, 2, JointFixed(0.3))\nreturn j:IsActive(), j:GetBody1() == body", "1 true"},
        {"return world:AddJoint(8, 9, JointAngularMotor(1, 2))", "nil"},
        {"local j = JointHinge({X = 0, Y = 0}, 45, 0.2)\nworld:AddJoint(1, 0, j)\nworld:RemoveJoint(j)\n"
         "return j:GetBody2() ~= nil, j:GetBody2() == body",
         "true false"},
        {"local i = body:AddForce(ConstantForce({X = 0, Y = 1}, 0))\nreturn i, body:RemoveForce(i), "
         "world:RemoveRigidBodyForce(1), world:RemoveAllRigidBodyForces(1)",
         "1 1 nil 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Results(L, c.chunk), c.expected) << c.chunk;
    // A force the script let go of lives on in the body that holds it.
    Do("body:AddForce(GravityForce({X = 0, Y = -1}, 2)); collectgarbage('collect'); collectgarbage('collect')");
    int held = 0;
    // Counts only the occupied slots; freed slots stay in the list empty.
    for (const auto& slot : first->GetForces().GetSlots())
        held += slot.Get() ? 1 : 0;
    EXPECT_EQ(held, 1);
}

TEST_F(PhysicsTables, WrongArgumentsAndDeadObjectsAreScriptErrors)
{
    struct Case {
        const char* chunk;
        const char* message;
    };
    // Each expected message only has to occur somewhere in the error text.
    const Case wrong[] = {
        {"body:SetOrientation('x')", "number expected"},
        {"body:SetMassProperties(force)", "MassProperties expected"},
        {"world:AddJoint(1, 2, body)", "expected"},
        {"world:SetRigidBodyVelocity(1, 5)", "table expected"},
        {"nail:SetActive({})", "number expected"},
        {"force:Initialize(nail)", "expected"},
        {"forces:AddForce(body)", "expected"},
        {"MassProperties('a', 1, {})", "number expected"},
        {"JointNail({X = 1})", "number expected"},
        {"body.GetVelocity(world)", "expected"},
    };
    for (const Case& c : wrong) {
        const std::string result = Results(L, c.chunk);
        EXPECT_NE(result.find(c.message), std::string::npos) << c.chunk << " gave " << result;
    }
    // Too few arguments do nothing.
    EXPECT_EQ(Results(L, "return world:RemoveRigidBodyForce(1)"), "");
    EXPECT_EQ(Results(L, "return world:SetMassProperties(1)"), "");

    // A body removed from the world and let go of is gone for the script
    // too, and a force it held no longer points at it.
    Do("forceHeld = force");
    world->RemoveRigidBody(firstId);
    // Dropping the last C++ pointer after removal destroys the body, and its script tables then
    // report 'destroyed'.
    first = nullptr;
    EXPECT_NE(Results(L, "return body:GetPosition()").find("destroyed"), std::string::npos);
    EXPECT_NE(Results(L, "return forces:GetBody()").find("destroyed"), std::string::npos);
    // The force itself survives, and its time to live reads 0.
    EXPECT_EQ(Results(L, "return forceHeld:GetBody(), forceHeld:GetTimeToLive()"), "nil 0");
    EXPECT_NE(Results(L, "world:AddRigidBody(body)").find("destroyed"), std::string::npos);
}

} // namespace
