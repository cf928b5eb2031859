/*
 * Tests each joint kind between two unit bodies, building its rows into a private solver the way
 * one pass would. It covers nail drift, hinge limit rows and angle folding, spring softness, axis
 * frames, slider and fixed rows, motor bounds, and saved records that rebuild the same rows. With
 * a step of 0.02, 1/step is 50, so an error reduction of 0.5 gives a gain of 25 in most expected
 * targets. Each test adds a joint, moves a body afterwards to create an error, and builds.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace {
// Degrees to radians, pi / 180.
const float kDegToRad = 0.017453292f;
// The largest float, which the solver reports as an unbounded side.
const float kInf = 3.4028235e38f;
} // namespace

// Two bodies in a world, a joint between them, rows built into a private
// solver as one pass would.
class JointKinds : public PhysicsTest::Fixture {
protected:
    void SetUp() override {
        PhysicsTest::Fixture::SetUp();
        float step = 0.02f;
        PhysicsEngine::SetSimulationStep(step);
        // Body 1 sits at the origin and body 2 at (2, 0), so the anchor (1, 0) lies midway between
        // them.
        a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
        b = engine.AddRigidBody(MakeBody(1, 1, {2, 0}));
    }
    RigidBody* Body(int32_t id) { return engine.GetRigidBody(id).Get(); }
    int Build(Joint& j) {
        j.UpdateRowCount();
        solver.Prepare(static_cast<uint32_t>(j.GetRowCount()), 2);
        if (j.GetRowCount() > 0) {
            j.BindRows(solver, 0);
            j.BuildRows();
            j.UnbindRows();
        }
        // Returns the row count so tests can check how many rows a pose produced.
        return j.GetRowCount();
    }
    float Target(int row) { return solver.GetTarget()[row]; }

    PhysicsEngine engine;
    ConstraintSolver solver;
    int32_t a = 0, b = 0;
};

TEST_F(JointKinds, NailDriftAlongTheAxis) {
    struct Case {
        float errorReduction, drift;
    };
    const Case cases[] = {{0.5f, 0.1f}, {0.0f, 0.1f}, {1.0f, -0.3f}};
    for (const Case& c : cases) {
        // Body 2 is put back before the joint is added. The joint records the pose at that point,
        // and the drift applied afterwards becomes the error.
        engine.SetRigidBodyPosition(b, {2, 0});
        Core::Pointer<JointNail> nail(new JointNail(Math::Point2D(1, 0), c.errorReduction));
        engine.AddJoint(a, b, nail);
        engine.SetRigidBodyPosition(b, {2 + c.drift, 0});
        ASSERT_EQ(Build(*nail), 2);
        // The target is drift times error reduction over the step: 0.1 x 0.5 x 50 = 2.5. Error
        // reduction 0 gives a zero target.
        EXPECT_NEAR(Target(0), c.drift * c.errorReduction * 50.0f, 1e-4f);
        EXPECT_NEAR(Target(1), 0.0f, 1e-6f);
        EXPECT_EQ(solver.GetLowerBound()[0], -kInf);
        EXPECT_EQ(solver.GetUpperBound()[1], kInf);
        engine.RemoveJoint(nail.Get());
    }
}

TEST_F(JointKinds, HingeLimitRow) {
    struct Case {
        float relativeAngle;
        int rows;
        float excess;
        float lower, upper;
    };
    // The limit is 45 degrees. A third row appears only outside it: 50 exceeds it by 5, -50 by -5,
    // and 410 folds to 50. 370 folds to 10 and stays within.
    const Case cases[] = {
        {0, 2, 0, 0, 0},          {44.98f, 2, 0, 0, 0},     {50, 3, 5, 0, kInf},
        {-50, 3, -5, -kInf, 0},   {410, 3, 5, 0, kInf},     {370, 2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Body(a)->SetOrientation(0);
        Body(b)->SetOrientation(0);
        Core::Pointer<JointHinge> hinge(new JointHinge(Math::Point2D(1, 0), 45, 0.5f));
        engine.AddJoint(a, b, hinge);
        Body(b)->SetOrientation(c.relativeAngle);
        ASSERT_EQ(Build(*hinge), c.rows) << c.relativeAngle;
        if (c.rows == 3) {
            // A fold by fmod leaves a float remainder of a few ulps.
            EXPECT_NEAR(Target(2), 25.0f * c.excess * kDegToRad, 1e-3f) << c.relativeAngle;
            EXPECT_EQ(solver.GetLowerBound()[2], c.lower);
            EXPECT_EQ(solver.GetUpperBound()[2], c.upper);
            EXPECT_EQ(solver.GetJacobianRow(2)[2], 1.0f);
            EXPECT_EQ(solver.GetJacobianRow(2)[5], -1.0f);
        }
        engine.RemoveJoint(hinge.Get());
    }
}

TEST_F(JointKinds, FullTurnLimitIsNoLimit) {
    Core::Pointer<JointNail> nail(new JointNail(Math::Point2D(1, 0), 0.5f));
    engine.AddJoint(a, b, nail);
    for (float angle : {0.0f, 359.995f, -359.995f, 720.0f, 1000.0f}) {
        Body(b)->SetOrientation(angle);
        // A nail builds its two positional rows whatever the relative angle, including near and
        // beyond full turns.
        EXPECT_EQ(Build(*nail), 2) << angle;
    }
}

TEST_F(JointKinds, SpringSoftensRowZero) {
    struct Case {
        float stiffness, damping, step;
        float gain, softness; // row 0: target = d . axis x gain
    };
    const Case cases[] = {
        {100, 10, 0.02f, 50.0f * 2.0f / 12.0f, 1.0f / 12.0f},
        {0, 10, 0.02f, 50.0f * 0.5f, 0.0f}, // stiffness 0: rigid, as a nail
        {100, 0, 0.0f, 0.0f, 0.0f},         // no step, no damping: no division by zero
    };
    for (const Case& c : cases) {
        float step = c.step;
        PhysicsEngine::SetSimulationStep(step);
        // Body 2 is reset before adding the spring and then moved 0.2 along the axis to give the
        // error.
        engine.SetRigidBodyPosition(b, {2, 0});
        Core::Pointer<JointSpring> spring(
            new JointSpring(Math::Point2D(1, 0), Math::Vector2D(1, 0), c.stiffness, c.damping, 0.5f));
        engine.AddJoint(a, b, spring);
        engine.SetRigidBodyPosition(b, {2.2f, 0});
        ASSERT_EQ(Build(*spring), 2);
        EXPECT_NEAR(Target(0), 0.2f * c.gain, 1e-4f) << c.stiffness;
        EXPECT_FLOAT_EQ(solver.GetSoftness()[0], c.softness);
        EXPECT_TRUE(std::isfinite(Target(0)));
        engine.RemoveJoint(spring.Get());
    }
}

TEST_F(JointKinds, AxisStaysInWorldFrameOnTheStaticBody) {
    Core::Pointer<JointSpring> toWorld(new JointSpring(Math::Point2D(0, 0), Math::Vector2D(0, 2), 0, 0, 0.5f));
    engine.AddJoint(a, 0, toWorld);
    Core::Pointer<JointSpring> between(new JointSpring(Math::Point2D(1, 0), Math::Vector2D(0, 2), 0, 0, 0.5f));
    engine.AddJoint(a, b, between);
    Body(a)->SetOrientation(90);
    // Against the static body the axis stays in world space, normalised from (0, 2) to (0, 1),
    // even after body 1 turns.
    Build(*toWorld);
    EXPECT_NEAR(toWorld->GetAxis().x, 0, 1e-6f);
    EXPECT_NEAR(toWorld->GetAxis().y, 1, 1e-6f);
    // Between two bodies the axis turns with body 1: (0, 1) turned 90 degrees becomes (-1, 0).
    Build(*between);
    EXPECT_NEAR(between->GetAxis().x, -1, 1e-6f);
    EXPECT_NEAR(between->GetAxis().y, 0, 1e-6f);
}

TEST_F(JointKinds, SliderAndFixedCompareAnglesWithoutFolding) {
    Core::Pointer<JointSlider> slider(new JointSlider(Math::Vector2D(1, 0), 0.5f));
    Core::Pointer<JointFixed> fixed(new JointFixed(0.5f));
    engine.AddJoint(a, b, slider);
    engine.AddJoint(a, b, fixed);
    Body(b)->SetOrientation(370);
    ASSERT_EQ(Build(*slider), 2);
    // The slider's angle row uses the full 370 degrees, not 10, so its target is 25 x 370 degrees
    // in radians.
    EXPECT_NEAR(Target(0), 25.0f * 370.0f * kDegToRad, 1e-2f);
    ASSERT_EQ(Build(*fixed), 3);
    EXPECT_NEAR(Target(2), 25.0f * 370.0f * kDegToRad, 1e-2f);
}

TEST_F(JointKinds, SliderRows) {
    Core::Pointer<JointSlider> slider(new JointSlider(Math::Vector2D(1, 0), 0.5f));
    engine.AddJoint(a, b, slider);
    EXPECT_EQ(slider->GetLocalAxis(), Math::Vector2D(1, 0));
    // The local offset is body 2's position minus body 1's: (2, 0).
    EXPECT_EQ(slider->GetLocalOffset(), Math::Vector2D(2, 0));
    // Sliding along the axis is free; leaving it sideways is corrected.
    engine.SetRigidBodyPosition(b, {3, 0.1f});
    ASSERT_EQ(Build(*slider), 2);
    EXPECT_EQ(slider->GetDirection(), Math::Vector2D(1, 0));
    // Moving 1 along the axis adds nothing. The 0.1 off the axis gives target 0.1 x 25.
    EXPECT_NEAR(Target(1), 0.1f * 25.0f, 1e-4f);
    const float* row1 = solver.GetJacobianRow(1);
    EXPECT_FLOAT_EQ(row1[2], row1[5]); // same angular entry on both sides
    EXPECT_FLOAT_EQ(row1[2], 1.5f);     // half of (3, 0.1) crossed with (0, 1)
}

TEST_F(JointKinds, SliderKeepsItsAxisWhenPreparedAgain) {
    Core::Pointer<JointSlider> slider(new JointSlider(Math::Vector2D(1, 0), 0.5f));
    engine.AddJoint(a, b, slider);
    Body(a)->SetOrientation(30);
    Build(*slider);
    // Body 2 goes: the static body takes its place and the joint is
    // prepared again from the current world axis.
    engine.RemoveRigidBody(b);
    // The axis stays (1, 0) relative to body 1, so after body 1 turns 30 degrees its world
    // direction is (cos 30, sin 30).
    EXPECT_NEAR(slider->GetLocalAxis().x, 1.0f, 1e-5f);
    EXPECT_NEAR(slider->GetLocalAxis().y, 0.0f, 1e-5f);
    Build(*slider);
    EXPECT_NEAR(slider->GetDirection().x, std::cos(30 * kDegToRad), 1e-5f);
    EXPECT_NEAR(slider->GetDirection().y, std::sin(30 * kDegToRad), 1e-5f);
}

TEST_F(JointKinds, FixedRows) {
    Core::Pointer<JointFixed> fixed(new JointFixed(0.5f));
    engine.AddJoint(a, b, fixed);
    // A default fixed joint has error reduction 0.7.
    EXPECT_EQ(JointFixed().GetErrorReduction(), 0.7f);
    engine.SetRigidBodyPosition(b, {2.1f, -0.2f});
    ASSERT_EQ(Build(*fixed), 3);
    // Each axis of the drift (0.1, -0.2) is scaled by 25 into rows 0 and 1.
    EXPECT_NEAR(Target(0), 0.1f * 25.0f, 1e-4f);
    EXPECT_NEAR(Target(1), -0.2f * 25.0f, 1e-4f);
    const float* r0 = solver.GetJacobianRow(0);
    const float* r1 = solver.GetJacobianRow(1);
    EXPECT_EQ(r0[2], 0.0f);
    EXPECT_EQ(r0[5], -0.0f);
    EXPECT_EQ(r1[5], 2.0f);
}

TEST_F(JointKinds, AngularMotorBounds) {
    struct Case {
        float target, maxTorque;
    };
    const Case cases[] = {{3, 10}, {-1, 0}};
    for (const Case& c : cases) {
        Core::Pointer<JointAngularMotor> motor(new JointAngularMotor(c.target, c.maxTorque));
        engine.AddJoint(a, b, motor);
        ASSERT_EQ(Build(*motor), 1);
        // The motor's single row targets the given speed, and its bounds are plus and minus the
        // maximum torque. A maximum torque of 0 gives zero-width bounds.
        EXPECT_EQ(Target(0), c.target);
        EXPECT_EQ(solver.GetLowerBound()[0], -c.maxTorque);
        EXPECT_EQ(solver.GetUpperBound()[0], c.maxTorque);
        engine.RemoveJoint(motor.Get());
    }
}

TEST_F(JointKinds, RecordsRoundTripAndRebuildTheSameRows) {
    std::vector<Core::Pointer<Joint>> kinds = {
        new JointNail(Math::Point2D(1, 0), 0.4f),
        new JointHinge(Math::Point2D(1, 0), 30, 0.4f),
        new JointSpring(Math::Point2D(1, 0.5f), Math::Vector2D(1, 1), 50, 2, 0.4f),
        new JointSlider(Math::Vector2D(0.6f, 0.8f), 0.4f),
        new JointFixed(0.4f),
        new JointAngularMotor(2, 5),
    };
    // These are the bytes each kind adds beyond a bare Joint's record, after the bodies written
    // inside the joint are taken out.
    const size_t sizes[] = {96, 96, 96, 44, 28, 8};
    for (size_t i = 0; i < kinds.size(); ++i) {
        Joint& j = *kinds[i];
        // The pose is reset before AddJoint because the previous kind left body 2 moved and
        // turned. It is then moved again so every row has a nonzero error.
        engine.SetRigidBodyPosition(b, {2, 0});
        Body(b)->SetOrientation(0);
        engine.AddJoint(a, b, kinds[i]);
        engine.SetRigidBodyPosition(b, {2.1f, 0.3f});
        Body(b)->SetOrientation(40);
        const int rows = Build(j);
        // Six floats per row cover all of this joint's Jacobian rows.
        const std::vector<float> before(solver.GetJacobianRow(0), solver.GetJacobianRow(0) + 6 * rows);
        const std::vector<float> targets(solver.GetTarget(), solver.GetTarget() + rows);

        Joint base;
        // All but one byte of each body's written reference is subtracted, which leaves only the
        // joint's own fields.
        EXPECT_EQ(PhysicsTest::RecordSize(j) - PhysicsTest::RecordSize(base) -
                      (PhysicsTest::WriteReference(j.GetBody1()).size() - 1) -
                      (PhysicsTest::WriteReference(j.GetBody2()).size() - 1),
                  sizes[i])
            << j.GetClassName();

        Core::Pointer<Joint> back = PhysicsTest::RoundTrip(kinds[i].Get());
        ASSERT_TRUE(back.Get());
        EXPECT_STREQ(back->GetClassName(), j.GetClassName());
        // The loaded bodies are copies; pose them like the originals.
        EXPECT_EQ(Build(*back), rows) << j.GetClassName();
        EXPECT_EQ(std::vector<float>(solver.GetJacobianRow(0), solver.GetJacobianRow(0) + 6 * rows), before)
            << j.GetClassName();
        EXPECT_EQ(std::vector<float>(solver.GetTarget(), solver.GetTarget() + rows), targets) << j.GetClassName();
        engine.RemoveJoint(kinds[i].Get());
    }
}
