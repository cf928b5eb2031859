/*
 * Tests a RigidBody on its own, outside an engine. Angles cross the API in degrees but are stored
 * in radians, and the body's matrix places body-space points around the centre of mass. Further
 * tests cover angular speed clamping, integration and its callbacks, force slots, copying, and
 * saving and loading. Many checks read the integrators' raw state vectors directly, with x, y and
 * angle in slots 0 to 2 for both the position and the velocity integrator. The two file-scope
 * counters are shared by the callback test, which zeroes them before use.
 */
#include "PhysicsTestSupport.h"

#include <cstring>

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_ODESolverHeun.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

class RigidBodyTest : public PhysicsTest::Fixture {};

namespace {
// Bumped by OnUpdate. It lives at file scope, so any test reading it must reset it first.
int updates = 0;
int postCollisions = 0;
void OnUpdate(RigidBody*, void*) { ++updates; }
void OnPostCollision(RigidBody*, void*) { ++postCollisions; }
} // namespace

TEST_F(RigidBodyTest, AnglesCrossInDegreesAndAreStoredInRadians) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    b->SetOrientation(90);
    // 90 degrees is stored as pi/2 in float. The same value sits in slot 2 of the position
    // integrator's state, so the getter and the state that steps on agree.
    EXPECT_EQ(b->GetOrientationRadians(), 1.5707964f);
    EXPECT_NEAR(b->GetOrientation(), 90.0f, 1e-4f);
    EXPECT_EQ(b->GetPositionIntegrator()->GetState()[2], 1.5707964f);
    b->SetAngularVelocity(180);
    EXPECT_NEAR(b->GetAngularVelocityRadians(), 3.1415927f, 1e-6f);
    EXPECT_EQ(b->GetVelocityIntegrator()->GetState()[2], b->GetAngularVelocityRadians());
}

TEST_F(RigidBodyTest, TransformTurnsAboutTheCentreOfMass) {
    Core::Pointer<RigidBody> b(
        new RigidBody(MassProperties(1, 1, Math::Point2D(1, 0)), 0, nullptr, nullptr, nullptr));
    b->SetPosition({5, 5});
    b->SetOrientation(90);
    // Trace: the position (5,5) places the centre of mass, so body point (1,0) is the centre
    // itself and lands on (5,5). The body origin lies at (-1,0) from the centre, turns 90 degrees
    // to (0,-1) and lands on (5,4).
    const Math::Point2D a = b->GetMatrix() * Math::Point2D(1, 0);
    const Math::Point2D o = b->GetMatrix() * Math::Point2D(0, 0);
    EXPECT_NEAR(a.x, 5, 1e-5f);
    EXPECT_NEAR(a.y, 5, 1e-5f);
    EXPECT_NEAR(o.x, 5, 1e-5f);
    EXPECT_NEAR(o.y, 4, 1e-5f);
    EXPECT_NEAR(b->GetCenterOfMass().x, 5, 1e-5f);
    EXPECT_NEAR(b->GetCenterOfMass().y, 5, 1e-5f);
    // The inverse matrix undoes the whole transform, taking (5,4) back to the body origin.
    const Math::Point2D back = b->GetInverseMatrix() * o;
    EXPECT_NEAR(back.x, 0, 1e-5f);
    EXPECT_NEAR(back.y, 0, 1e-5f);
}

TEST_F(RigidBodyTest, AngularSpeedIsClampedByScale) {
    struct Case {
        float scale, radiansPerSecond, expected;
    };
    // The limit is the scale times a base of 2*pi. At scale 1, a speed of 10 clamps to 6.2831855
    // and -10 keeps its sign. At scale 15, a speed of 100 clamps to 15 * 2*pi = 94.24778, while 50
    // lies under that limit and passes unchanged.
    const Case cases[] = {{1, 10, 6.2831855f}, {1, -10, -6.2831855f}, {15, 100, 94.24778f}, {15, 50, 50}};
    for (const Case& c : cases) {
        PhysicsEngine::SetScale(c.scale);
        Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
        // 57.29578 degrees per radian turns the case's radians into the degrees SetAngularVelocity
        // takes.
        b->SetAngularVelocity(c.radiansPerSecond * 57.29578f);
        b->Integrate(0.01f);
        EXPECT_NEAR(b->GetAngularVelocityRadians(), c.expected, 1e-4f) << c.scale << " " << c.radiansPerSecond;
        // After Integrate, the clamped value is held both by the getter and by the velocity
        // integrator's state.
        EXPECT_EQ(b->GetVelocityIntegrator()->GetState()[2], b->GetAngularVelocityRadians());
    }
}

TEST_F(RigidBodyTest, TinyVelocityReadsZeroWhileIntegratorKeepsIt) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    // After integrating, the getter reports the x component of 1e-11 as zero and keeps y = 2. The
    // integrator still carries 1e-11, so the tiny value is not dropped from the state that steps
    // on.
    b->SetVelocity({1e-11f, 2});
    b->Integrate(0.01f);
    EXPECT_EQ(b->GetVelocity().x, 0.0f);
    EXPECT_EQ(b->GetVelocity().y, 2.0f);
    EXPECT_EQ(b->GetVelocityIntegrator()->GetState()[0], 1e-11f);
}

TEST_F(RigidBodyTest, IntegrateMovesByVelocityAndCallsTheUpdateCallback) {
    updates = postCollisions = 0;
    Core::Pointer<RigidBody> b(
        new RigidBody(MassProperties(2, 1, Math::Point2D()), 0, &OnUpdate, &OnPostCollision, nullptr));
    b->SetVelocity({3, -1});
    // With no forces the velocity stays (3,-1), so half a second moves the body by (1.5,-0.5).
    // Integrate fires only the update callback.
    b->Integrate(0.5f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 1.5f);
    EXPECT_FLOAT_EQ(b->GetPosition().y, -0.5f);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(postCollisions, 0);
    // UpdateTransform(true) is what fires the post-collision callback here.
    b->UpdateTransform(true);
    EXPECT_EQ(postCollisions, 1);
    // Without an update callback the post-collision callback answers instead.
    b->SetUpdateCallback(nullptr);
    b->UpdateTransform(false);
    EXPECT_EQ(postCollisions, 2);
}

TEST_F(RigidBodyTest, BodyWithoutIntegratorsIsNotIntegrated) {
    // Setters still take values on a body built with NoIntegrators, but Integrate leaves its
    // position and velocity untouched.
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {2, 3}, RigidBody::NoIntegrators);
    EXPECT_EQ(b->GetVelocityIntegrator(), nullptr);
    b->SetVelocity({5, 5});
    b->SetOrientation(30);
    b->SetAngularVelocity(10);
    b->Integrate(0.02f);
    EXPECT_EQ(b->GetPosition(), Math::Point2D(2, 3));
    EXPECT_EQ(b->GetVelocity(), Math::Vector2D(5, 5));
}

TEST_F(RigidBodyTest, NegativeTimeToLiveIsStoredAsZero) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    // The force is built with a time to live of -3; by the time the body holds it, the stored
    // value is 0.
    Core::Pointer<Force> f(new ConstantForce(Math::Vector2D(1, 0), -3.0f));
    EXPECT_EQ(b->AddForce(f), 0);
    EXPECT_EQ(f->GetTimeToLive(), 0.0f);
}

TEST_F(RigidBodyTest, CopyStartsFromSourceStateWithClonedForces) {
    Core::Pointer<RigidBody> src = MakeBody(2, 3, {4, 5}, RigidBody::Heun);
    src->SetVelocity({1, 2});
    src->SetOrientation(45);
    Core::Pointer<Force> g(new GravityForce());
    src->AddForce(g);
    src->AddForce(Core::Pointer<Force>(new ConstantForce(Math::Vector2D(1, 1), 0)));
    // Removing slot 1 frees it, and the next AddForce fills the freed slot. This is why the copy
    // ends with exactly two slots and the torque force at index 1.
    src->RemoveForce(1);
    // The two-float constructor makes a torque-only constant force, as the mode check at the end
    // confirms.
    src->AddForce(Core::Pointer<Force>(new ConstantForce(2.0f, 0.0f)));
    int token = 0;
    // The copy gets its own user-data pointer in place of the source's.
    RigidBody copy(*src, &token);
    EXPECT_EQ(copy.GetData(), &token);
    EXPECT_NE(dynamic_cast<ODESolverHeun*>(copy.GetVelocityIntegrator()), nullptr);
    // The velocity state is {1, 2, 0} because only the orientation was set, not the angular
    // velocity. The position state carries that orientation in radians.
    EXPECT_EQ(copy.GetVelocityIntegrator()->GetState(), (std::vector<float>{1, 2, 0}));
    EXPECT_EQ(copy.GetPositionIntegrator()->GetState(), (std::vector<float>{4, 5, src->GetOrientationRadians()}));
    const auto& slots = copy.GetForces().GetSlots();
    ASSERT_EQ(slots.size(), 2u);
    // Forces are cloned, not shared: slot 0 is a different object from g and is bound to the copy.
    EXPECT_NE(slots[0].Get(), g.Get());
    EXPECT_EQ(slots[0]->GetBody(), &copy);
    EXPECT_STREQ(slots[1]->GetClassName(), "Physics2D::ConstantForce");
    EXPECT_EQ(static_cast<ConstantForce*>(slots[1].Get())->GetMode(), ConstantForce::TorqueOnly);
}

TEST_F(RigidBodyTest, SaveLoadKeepsEveryFieldAndRebindsIntegrators) {
    for (int kind = 0; kind < 3; ++kind) {
        Core::Pointer<RigidBody> b = MakeBody(2, 3, {1, 2}, kind);
        b->SetVelocity({0.5f, -0.25f});
        b->SetAngularVelocity(20);
        b->AddForce(Core::Pointer<Force>(new GravityForce()));
        // One force evaluation and step before saving make the force, velocity and matrices
        // non-trivial, so the round trip is checked on a body that has moved.
        b->EvaluateForces(0.02f);
        b->Integrate(0.02f);
        Core::Pointer<RigidBody> back = PhysicsTest::RoundTrip(b.Get());
        ASSERT_TRUE(back.Get());
        EXPECT_EQ(back->GetPosition(), b->GetPosition());
        EXPECT_EQ(back->GetOrientationRadians(), b->GetOrientationRadians());
        EXPECT_EQ(back->GetVelocity(), b->GetVelocity());
        EXPECT_EQ(back->GetAngularVelocityRadians(), b->GetAngularVelocityRadians());
        EXPECT_EQ(back->GetForce(), b->GetForce());
        EXPECT_EQ(back->GetMatrix(), b->GetMatrix());
        EXPECT_EQ(back->GetInverseMatrix(), b->GetInverseMatrix());
        EXPECT_EQ(back->GetIntegratorKind(), kind);
        EXPECT_STREQ(back->GetVelocityIntegrator()->GetClassName(), b->GetVelocityIntegrator()->GetClassName());
        // The integrators and the force must point at the loaded body, and the position integrator
        // at RigidBody::PositionDerivative.
        EXPECT_EQ(back->GetVelocityIntegrator()->GetBody(), back.Get());
        EXPECT_EQ(back->GetPositionIntegrator()->GetDerivative(), &RigidBody::PositionDerivative);
        EXPECT_EQ(back->GetForces().GetSlots()[0]->GetBody(), back.Get());

        // Both step on identically afterwards.
        for (RigidBody* x : {b.Get(), back.Get()}) {
            x->EvaluateForces(0.02f);
            x->Integrate(0.02f);
        }
        EXPECT_EQ(back->GetPosition(), b->GetPosition());
        EXPECT_EQ(back->GetVelocity(), b->GetVelocity());
    }
}

TEST_F(RigidBodyTest, LoadedSpeedBaseMustBePositive) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    std::vector<unsigned char> bytes = PhysicsTest::WriteReference(b.Get());
    // The base sits right before the integrator kind; find 2*pi and zero it.
    const float base = PhysicsEngine::GetMaximumAngularSpeedBase();
    bool patched = false;
    // Zeroes the first 4-byte window whose float equals the base. The assert after the loop stops
    // the test if no window matches.
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        float v;
        std::memcpy(&v, &bytes[i], 4);
        if (v == base) {
            const float zero = 0.0f;
            std::memcpy(&bytes[i], &zero, 4);
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    Core::MemoryFile in(bytes.data(), bytes.size());
    // A zero base still loads into a body, and the check below shows it did not replace the
    // engine-wide base.
    Core::Pointer<RigidBody> back(in.ReadObjectAs<RigidBody>());
    ASSERT_TRUE(back.Get());
    EXPECT_EQ(PhysicsEngine::GetMaximumAngularSpeedBase(), base);
}

TEST_F(RigidBodyTest, IntegratorGivenToTwoBodiesStaysWithTheFirst) {
    // Two bodies in one file; the second's velocity integrator is replaced
    // by a reference to the first's (ids: A 1, its integrators 2 and 3).
    Core::Pointer<RigidBody> a = MakeBody(1, 1, {0, 0});
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {5, 0});
    Core::MemoryFile out;
    out.WriteObject(a.Get());
    out.WriteObject(b.Get());
    std::vector<unsigned char> bytes(out.GetBuffer().GetData(), out.GetBuffer().GetData() + out.GetBuffer().GetSize());
    const std::string euler = "Physics2D::ODESolverEuler";
    // The byte length of one integrator written on its own, used as the span SpliceFrame replaces.
    const size_t frame = PhysicsTest::WriteReference(b->GetVelocityIntegrator()).size();
    // Swaps the second body's velocity integrator frame for a reference to object 2, the first
    // body's integrator.
    ASSERT_TRUE(PhysicsTest::SpliceFrame(bytes, euler, 2, frame, PhysicsTest::ReferenceTo(euler, 2)));

    Core::MemoryFile in(bytes.data(), bytes.size());
    Core::Pointer<RigidBody> firstBack(in.ReadObjectAs<RigidBody>());
    Core::Pointer<RigidBody> secondBack(in.ReadObjectAs<RigidBody>());
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(firstBack.Get() && secondBack.Get());
    EXPECT_EQ(firstBack->GetVelocityIntegrator()->GetBody(), firstBack.Get());
    // The second body does not take an integrator already bound to the first, and ends up with
    // none at all.
    EXPECT_EQ(secondBack->GetVelocityIntegrator(), nullptr);
    EXPECT_FALSE(secondBack->HasIntegrators());

    // The second body goes; the first integrates on without it.
    secondBack.Reset();
    firstBack->SetVelocity({1, 0});
    firstBack->Integrate(0.5f);
    EXPECT_FLOAT_EQ(firstBack->GetPosition().x, 0.5f);
}
