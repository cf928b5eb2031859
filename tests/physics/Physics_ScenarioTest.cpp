/*
 * Runs whole-engine scenarios: free fall against the integrators' closed form, a pendulum on a
 * nail, resting stacks, bouncing balls, a wheel turning past a full turn, and save, load, then
 * step. Bodies come from AddBody, whose post-collision callback sets the corrected pose again.
 * Frame runs Update and then PostCollisionUpdate. Contacts are not detected but reported by
 * StackContacts or BallContacts, which the engine calls through SetContactListUpdate with the
 * Stack or Ball given as its data. PhysicsEngine::SetScale is set statically, so each case sets it
 * before building its engine.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"

using namespace Physics2D;

namespace {
const float kFrame = 1.0f / 60.0f;

// As the game's owner does after the positional pass: the corrected pose is
// set again, which brings the position integrator along.
void KeepCorrectedPose(RigidBody* body, void*) {
    // Reading the pose and setting it back looks like a no-op, but the setters are what carry the
    // corrected pose into the position integrator.
    const Math::Point2D p = body->GetPosition();
    const float degrees = body->GetOrientation();
    body->SetPosition(p);
    body->SetOrientation(degrees);
}

// kind picks the integrator and gravity adds a GravityForce. The returned engine id is what every
// engine call below takes.
int32_t AddBody(PhysicsEngine& e, float mass, float inertia, Math::Vector2D p, int kind = 0, bool gravity = true) {
    Core::Pointer<RigidBody> b(new RigidBody(MassProperties(mass, inertia, Math::Point2D()), kind, nullptr,
                                             &KeepCorrectedPose, nullptr));
    b->SetPosition(p);
    if (gravity) b->AddForce(Core::Pointer<Force>(new GravityForce()));
    return e.AddRigidBody(b);
}

void Frame(PhysicsEngine& e, float dt = kFrame) {
    e.Update(dt);
    e.PostCollisionUpdate(dt);
}

// Unit boxes standing on the ground at y = 0, the way the collision pass
// would report them: each bottom corner that touches (within a skin of
// 0.001) the surface below, with that surface's normal.
struct Stack {
    std::vector<int32_t> boxes;
    float restitution = 0.0f;
    float friction = 0.5f;
};

void StackContacts(PhysicsEngine* e, void* data) {
    // data is the Stack given to SetContactListUpdateData, so the Stack must outlive every update
    // that can call this.
    const Stack* s = static_cast<const Stack*>(data);
    for (size_t i = 0; i < s->boxes.size(); ++i) {
        RigidBody* b = e->GetRigidBody(s->boxes[i]).Get();
        RigidBody* under = i > 0 ? e->GetRigidBody(s->boxes[i - 1]).Get() : nullptr;
        for (float dx : {-0.5f, 0.5f}) {
            // Bottom corners in world space: body points (-0.5,-0.5) and (0.5,-0.5) through the
            // box's matrix.
            const Math::Point2D corner = b->GetMatrix() * Math::Point2D(dx, -0.5f);
            float depth = -corner.y;
            Math::Vector2D normal(0, 1);
            if (under) {
                // Against a box below, depth is measured in that box's own frame, where its top
                // face is local y 0.5. Box 1 centred at 1.5 over box 0 at 0.5 has its corner at
                // local y 0.5, so the depth is 0.
                depth = 0.5f - (under->GetInverseMatrix() * corner).y;
                normal = under->GetRotationMatrix() * Math::Vector2D(0, 1);
            }
            // Corners more than 1e-3 above the surface get no contact; those within that skin get
            // one with depth clamped to 0.
            if (depth < -1e-3f) continue;
            Core::Pointer<Contact> c(new Contact(corner, normal, b->GetPosition(),
                                                 under ? under->GetPosition() : Math::Point2D(),
                                                 depth > 0 ? depth : 0.0f, s->restitution, s->friction, under != nullptr));
            // 0 stands in for the second id when there is no box below, as it does for the nail's
            // anchor.
            e->AddContact(s->boxes[i], under ? s->boxes[i - 1] : 0, c);
        }
    }
}

// A disc of radius 0.5 over the ground at y = 0.
struct Ball {
    int32_t id;
    float restitution;
};

void BallContacts(PhysicsEngine* e, void* data) {
    const Ball* ball = static_cast<const Ball*>(data);
    RigidBody* b = e->GetRigidBody(ball->id).Get();
    // Depth is how far the disc's lowest point, 0.5 below its centre, sits under y = 0. At the
    // ball's start height of 0.6 it is -0.1, so there is no contact.
    const float depth = 0.5f - b->GetPosition().y;
    if (depth < 0) return;
    e->AddContact(ball->id, 0,
                  Core::Pointer<Contact>(new Contact(Math::Point2D(b->GetPosition().x, 0), Math::Vector2D(0, 1),
                                                     b->GetPosition(), Math::Point2D(), depth, ball->restitution, 0,
                                                     false)));
}
} // namespace

class Scenario : public PhysicsTest::Fixture {};

TEST_F(Scenario, FallingBodyMatchesTheIntegratorsClosedForm) {
    // Velocity steps first and the position reads the new velocity, so
    // after n steps v = n a h w and y = a h^2 w^2 n (n + 1) / 2, with w the
    // weight of one step (1, or 6 x 0.166667 for Runge-Kutta).
    struct Case {
        int kind;
        float scale;
        double w;
    };
    // Worked case: kind 0 at scale 1 gives v = 120 * -9.8 * 0.01 = -11.76 and y = -9.8 * 0.0001 *
    // 120 * 121 / 2 = -7.1148. Kind 1 has weight 1 too, so it expects the same numbers.
    const Case cases[] = {{0, 1, 1.0}, {1, 1, 1.0}, {2, 1, 6 * 0.166667}, {0, 15, 1.0}, {2, 15, 6 * 0.166667}};
    for (const Case& c : cases) {
        PhysicsEngine::SetScale(c.scale);
        PhysicsEngine engine;
        const int32_t id = AddBody(engine, 2, 1, {0, 0}, c.kind);
        const int n = 120;
        const double h = 0.01, a = -9.8 * c.scale;
        // Only Update runs: there are no contacts or joints, so the result follows from the
        // integrators alone.
        for (int i = 0; i < n; ++i) engine.Update(static_cast<float>(h));
        RigidBody* b = engine.GetRigidBody(id).Get();
        const double v = n * a * h * c.w;
        const double y = a * h * h * c.w * c.w * n * (n + 1) / 2.0;
        // Tolerances are relative, 1e-4 of the expected value.
        EXPECT_NEAR(b->GetVelocity().y, v, std::fabs(v) * 1e-4) << c.kind << " " << c.scale;
        EXPECT_NEAR(b->GetPosition().y, y, std::fabs(y) * 1e-4) << c.kind << " " << c.scale;
        EXPECT_EQ(b->GetPosition().x, 0.0f);
    }
}

TEST_F(Scenario, PendulumOnANailKeepsItsLength) {
    // The velocity-level pin drifts outwards by about v^2 h^2 / L per step
    // and the error reduction pulls back, so the bound depends on speed.
    struct Case {
        float scale;
        uint32_t iterations;
        float errorReduction, tolerance;
    };
    // Scale 15 swings faster, so it gets more iterations, a stronger error reduction and a looser
    // bound on the length.
    const Case cases[] = {{1, 75, 0.2f, 0.015f}, {15, 150, 0.8f, 0.05f}};
    for (const Case& c : cases) {
        PhysicsEngine::SetScale(c.scale);
        PhysicsEngine engine;
        engine.SetAccuracy(c.iterations);
        const int32_t bob = AddBody(engine, 1, 0.05f, {1, 0});
        // The bob starts level with a nail at the origin, one unit out, so its distance from the
        // origin should stay 1.
        engine.AddJoint(bob, 0, Core::Pointer<Joint>(new JointNail(Math::Point2D(0, 0), c.errorReduction)));
        RigidBody* b = engine.GetRigidBody(bob).Get();
        float worst = 0, lowest = 0, leftmost = 1;
        for (int i = 0; i < 600; ++i) { // 10 s
            Frame(engine);
            const Math::Point2D& p = b->GetPosition();
            const float r = std::sqrt(p.x * p.x + p.y * p.y);
            worst = std::max(worst, std::fabs(r - 1.0f));
            lowest = std::min(lowest, p.y);
            leftmost = std::min(leftmost, p.x);
            ASSERT_TRUE(std::isfinite(r));
        }
        EXPECT_LT(worst, c.tolerance) << c.scale;
        // These two checks show the pendulum really swings rather than being held still by the
        // joint.
        EXPECT_LT(lowest, -0.95f) << c.scale;  // it swings through the bottom
        EXPECT_LT(leftmost, -0.5f) << c.scale; // and up the other side
    }
}

TEST_F(Scenario, RestingStackStaysAtRest) {
    struct Case {
        float scale;
        uint32_t iterations;
        int boxes;
    };
    const Case cases[] = {{1, 75, 1}, {1, 75, 3}, {15, 150, 3}, {15, 150, 5}};
    for (const Case& c : cases) {
        PhysicsEngine::SetScale(c.scale);
        PhysicsEngine engine;
        engine.SetAccuracy(c.iterations);
        Stack stack;
        for (int i = 0; i < c.boxes; ++i)
            stack.boxes.push_back(AddBody(engine, 1, 1.0f / 6.0f, {0, 0.5f + static_cast<float>(i)}));
        engine.SetContactListUpdate(&StackContacts);
        engine.SetContactListUpdateData(&stack);
        float worstSpeed = 0;
        for (int step = 0; step < 1000; ++step) {
            Frame(engine);
            if (step < 10) continue; // settling in from the first contact
            for (int32_t id : stack.boxes) {
                RigidBody* b = engine.GetRigidBody(id).Get();
                // Linear speed is divided by the scale so that one bound of 0.05 serves every
                // scale; angular speed in radians is used as is.
                worstSpeed = std::max(worstSpeed, b->GetVelocity().Length() / c.scale);
                worstSpeed = std::max(worstSpeed, std::fabs(b->GetAngularVelocityRadians()));
            }
        }
        for (int i = 0; i < c.boxes; ++i) {
            RigidBody* b = engine.GetRigidBody(stack.boxes[i]).Get();
            EXPECT_NEAR(b->GetPosition().y, 0.5f + i, 0.02f) << c.scale << " box " << i;
            EXPECT_NEAR(b->GetPosition().x, 0.0f, 0.01f) << c.scale << " box " << i;
            // Orientation is in degrees, so a box may lean at most half a degree.
            EXPECT_NEAR(b->GetOrientation(), 0.0f, 0.5f) << c.scale << " box " << i;
        }
        EXPECT_LT(worstSpeed, 0.05f) << c.scale << " " << c.boxes;
    }
}

TEST_F(Scenario, RestitutionDecidesTheBounce) {
    struct Case {
        float restitution;
        float scale;
    };
    const Case cases[] = {{0, 1}, {1, 1}, {0.5f, 1}, {1, 15}, {0, 15}};
    for (const Case& c : cases) {
        PhysicsEngine::SetScale(c.scale);
        PhysicsEngine engine;
        // The ball starts a tenth above contact and moving down at 4.
        Ball ball{AddBody(engine, 1, 0.1f, {0, 0.6f}), c.restitution};
        engine.SetRigidBodyVelocity(ball.id, {0, -4});
        engine.SetContactListUpdate(&BallContacts);
        engine.SetContactListUpdateData(&ball);
        RigidBody* b = engine.GetRigidBody(ball.id).Get();
        float impact = 0, rebound = 0;
        for (int i = 0; i < 30 && rebound == 0; ++i) {
            const float before = b->GetVelocity().y;
            // Contacts present before a frame mark the frame in which the ground pushes back; the
            // velocities just before and after it are the impact and the rebound. With restitution
            // 0 the rebound can be exactly 0, which would not end the loop, so the break does.
            const bool touching = !engine.GetContacts().empty();
            Frame(engine);
            if (touching) {
                impact = before;
                rebound = b->GetVelocity().y;
                if (rebound == 0) break;
            }
        }
        ASSERT_LT(impact, 0.0f) << c.restitution;
        // For example, restitution 0.5 with an impact of -4 expects a rebound of 2 within 0.04.
        EXPECT_NEAR(rebound, -c.restitution * impact, 0.01f * std::fabs(impact)) << c.restitution << " " << c.scale;
        if (c.restitution == 0) {
            // It then stays on the ground.
            for (int i = 0; i < 120; ++i) Frame(engine);
            EXPECT_NEAR(b->GetPosition().y, 0.5f, 0.01f);
            EXPECT_NEAR(b->GetVelocity().y / c.scale, 0.0f, 0.05f);
        }
    }
}

TEST_F(Scenario, FreeNailKeepsTurningPastAFullTurn) {
    struct Case {
        float start, degreesPerSecond;
        int frames;
        float tolerance;
    };
    // A fast wheel, and a slow one that cannot step over the last hundredth
    // of a degree before the full turn.
    const Case cases[] = {{0, 360, 150, 1.0f}, {359.95f, 0.3f, 100, 0.01f}, {-359.95f, -0.3f, 100, 0.01f}};
    for (const Case& c : cases) {
        PhysicsEngine engine;
        const int32_t wheel = AddBody(engine, 1, 1, {0, 0}, 0, false);
        // A nail at the wheel's own centre with no gravity leaves it nothing to do but spin.
        engine.AddJoint(wheel, 0, Core::Pointer<Joint>(new JointNail(Math::Point2D(0, 0), 0.3f)));
        engine.SetRigidBodyOrientation(wheel, c.start);
        engine.SetRigidBodyAngularVelocity(wheel, c.degreesPerSecond);
        for (int i = 0; i < c.frames; ++i) Frame(engine, 0.02f);
        RigidBody* b = engine.GetRigidBody(wheel).Get();
        EXPECT_NEAR(b->GetOrientation(), c.start + c.degreesPerSecond * 0.02f * c.frames, c.tolerance) << c.start;
        EXPECT_NEAR(b->GetAngularVelocity(), c.degreesPerSecond, 0.01f * std::fabs(c.degreesPerSecond)) << c.start;
    }
}

namespace {
struct Snapshot {
    std::vector<float> values;
    bool operator==(const Snapshot& o) const { return values == o.values; }
};

Snapshot Take(const PhysicsEngine& e) {
    Snapshot s;
    for (const auto& b : e.GetRigidBodyList()) {
        // Removed bodies leave null slots in the list, and these are skipped.
        if (!b.Get()) continue;
        s.values.insert(s.values.end(), {b->GetPosition().x, b->GetPosition().y, b->GetOrientationRadians(),
                                         b->GetVelocity().x, b->GetVelocity().y, b->GetAngularVelocityRadians()});
    }
    return s;
}
} // namespace

TEST_F(Scenario, SaveLoadThenStepMatchesSteppingTheOriginal) {
    PhysicsEngine::SetScale(15);
    Core::Pointer<PhysicsEngine> engine(new PhysicsEngine);
    engine->SetAccuracy(150);
    int32_t ids[7];
    // Seven bodies: mass 1 + i, at x = i, with the integrator kind cycling 0, 1, 2.
    for (int i = 0; i < 7; ++i) ids[i] = AddBody(*engine, 1.0f + i, 0.5f, {1.0f * i, 0}, i % 3);
    int32_t index;
    engine->AddRigidBodyForce(ids[2], Core::Pointer<Force>(new DragForce(0.3f, 0.1f)), index);
    // Removing body 6 leaves a hole in the body table, which the save must keep and Take must
    // skip.
    engine->RemoveRigidBody(ids[6]); // a hole in the table
    engine->AddJoint(ids[0], 0, Core::Pointer<Joint>(new JointNail(Math::Point2D(0, 0), 0.3f)));
    engine->AddJoint(ids[0], ids[1], Core::Pointer<Joint>(new JointHinge(Math::Point2D(0.5f, 0), 30, 0.3f)));
    engine->AddJoint(ids[1], ids[2],
                     Core::Pointer<Joint>(new JointSpring(Math::Point2D(1.5f, 0), Math::Vector2D(1, 0), 40, 2, 0.3f)));
    engine->AddJoint(ids[2], ids[3], Core::Pointer<Joint>(new JointSlider(Math::Vector2D(1, 0), 0.3f)));
    engine->AddJoint(ids[3], ids[4], Core::Pointer<Joint>(new JointFixed(0.3f)));
    engine->AddJoint(ids[4], ids[5], Core::Pointer<Joint>(new JointAngularMotor(1, 50)));
    for (int i = 0; i < 30; ++i) Frame(*engine);

    // Saved after 30 frames. The original then steps 60 more frames to give the expected state.
    const std::vector<unsigned char> bytes = PhysicsTest::WriteReference(engine.Get());
    for (int i = 0; i < 60; ++i) Frame(*engine);
    const Snapshot expected = Take(*engine);
    // The original is released before loading, so the copy runs without it.
    engine.Reset();

    Core::MemoryFile in(bytes.data(), bytes.size());
    Core::Pointer<PhysicsEngine> copy(in.ReadObjectAs<PhysicsEngine>());
    ASSERT_TRUE(copy.Get());
    ASSERT_FALSE(in.Failed());
    // Callbacks are not saved; the owner installs them again.
    for (const auto& b : copy->GetRigidBodyList())
        if (b.Get()) b->SetPostCollisionCallback(&KeepCorrectedPose);
    for (int i = 0; i < 60; ++i) Frame(*copy);
    const Snapshot got = Take(*copy);
    // 36 values: six live bodies times six values each.
    ASSERT_EQ(got.values.size(), 36u);
    EXPECT_TRUE(got == expected);
    // Repeated per value so that a mismatch names its index.
    for (size_t i = 0; i < got.values.size(); ++i) EXPECT_EQ(got.values[i], expected.values[i]) << i;
}
