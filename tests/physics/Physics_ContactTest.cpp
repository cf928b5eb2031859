/*
 * Tests the contact constraint: how it normalises its normal and derives a tangent, which rows it
 * writes in the velocity and positional passes, why a short normal is refused, how depth is
 * recomputed after the bodies move, and whether a saved contact builds the same rows again. The
 * fixture's Build follows one solver pass: count the rows, size the solver, then bind, build and
 * unbind. The simulation step and the positional-pass flag are static globals. Tests set the step
 * before building and turn the flag off again after each build.
 */
#include "PhysicsTestSupport.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

class ContactTest : public PhysicsTest::Fixture {
protected:
    // Builds the contact's rows into a private solver.
    void Build(Contact& c) {
        // The row count has to be refreshed before GetRowCount is read, because that count sizes
        // the solver.
        c.UpdateRowCount();
        solver.Prepare(static_cast<uint32_t>(c.GetRowCount()), 2);
        // With zero rows nothing is bound, so a refused contact leaves an empty solver and is
        // never written into.
        if (c.GetRowCount() == 0) return;
        c.BindRows(solver, 0);
        c.BuildRows();
        c.UnbindRows();
    }
    ConstraintSolver solver;
};

// A normal of usable length comes out unit length, and its tangent is that normal turned a quarter
// turn counterclockwise: (3, 4) gives (0.6, 0.8) and tangent (-0.8, 0.6). The 0.0003 case is kept
// as given and is only turned.
TEST_F(ContactTest, NormalIsNormalisedUnlessTooShort) {
    struct Case {
        Math::Vector2D given, normal, tangent;
    };
    const Case cases[] = {
        {{0, 2}, {0, 1}, {-1, 0}},
        {{3, 4}, {0.6f, 0.8f}, {-0.8f, 0.6f}},
        {{0.0003f, 0}, {0.0003f, 0}, {0, 0.0003f}},
    };
    for (const Case& c : cases) {
        Contact k(Math::Point2D(), c.given, Math::Point2D(), Math::Point2D(), 0, 0, 0, true);
        EXPECT_NEAR(k.GetNormal().x, c.normal.x, 1e-6f);
        EXPECT_NEAR(k.GetNormal().y, c.normal.y, 1e-6f);
        EXPECT_NEAR(k.GetTangent().x, c.tangent.x, 1e-6f);
        EXPECT_NEAR(k.GetTangent().y, c.tangent.y, 1e-6f);
        EXPECT_EQ(k.GetKind(), static_cast<uint32_t>(Joint::ContactKind));
        EXPECT_TRUE(k.IsContact());
    }
}

// Row 0 is the normal row and row 1 the friction row. Each Jacobian row holds six floats: linear
// x, y and angular for body 1, then the same for body 2.
TEST_F(ContactTest, RowsInBothPasses) {
    PhysicsEngine engine;
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    const int32_t id = engine.AddRigidBody(MakeBody(1, 1, {0, 1}));
    engine.GetRigidBody(id)->SetVelocity({0, -3});
    // Normal (0, 1) pushes body 1 up; it approaches at w = n . v = -3.
    struct Case {
        bool positional;
        float restitution, friction, target0;
    };
    const Case cases[] = {
        {false, 0.0f, 0.5f, 0.0f},  // no bounce whatever the approach speed
        {false, 1.0f, 0.5f, 3.0f},  // the approach speed, negated
        {true, 1.0f, -0.5f, 5.0f},  // depth 0.1 over a step of 0.02
    };
    for (const Case& c : cases) {
        Core::Pointer<Contact> k(new Contact(Math::Point2D(0, 0.5f), Math::Vector2D(0, 1), Math::Point2D(0, 1),
                                             Math::Point2D(), 0.1f, c.restitution, c.friction, false));
        // Id 0 is the static body, which takes the -1 entry in Jacobian slot 4.
        ASSERT_TRUE(engine.AddContact(id, 0, k));
        // The flag is global, so it is cleared right after building; otherwise later cases and
        // tests would run as positional passes.
        ConstraintSolver::SetPositionalPassFlag(c.positional);
        Build(*k);
        ConstraintSolver::SetPositionalPassFlag(false);
        EXPECT_FLOAT_EQ(solver.GetTarget()[0], c.target0);
        // A lower bound of zero with no upper bound means the normal row can only push the bodies
        // apart.
        EXPECT_EQ(solver.GetLowerBound()[0], 0.0f);
        EXPECT_EQ(solver.GetUpperBound()[0], PhysicsEngine::GetPlusInfinity());
        EXPECT_EQ(solver.GetTarget()[1], 0.0f);
        EXPECT_EQ(solver.GetRowLinks()[1].boundRow, 0);
        // Friction is the normal impulse times the friction, bounded through row 0. The third case
        // gives -0.5 and still expects 0.5, so the sign is dropped.
        EXPECT_EQ(solver.GetRowLinks()[1].boundScale, 0.5f);
        const float* j0 = solver.GetJacobianRow(0);
        EXPECT_EQ(j0[1], 1.0f);
        EXPECT_EQ(j0[4], -1.0f);
        EXPECT_FLOAT_EQ(j0[2], 0.0f); // arm (0, -0.5) parallel to the normal
        // The contact is removed so that the next case attaches a new one to the same body.
        engine.RemoveContact(k.Get());
    }
}

// A normal as short as 0.0003 makes AddContact return null and leaves the engine's list empty. The
// contact also reports zero rows, so Build would skip it.
TEST_F(ContactTest, ShortNormalIsRefusedAndBuildsNoRows) {
    PhysicsEngine engine;
    const int32_t id = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    Core::Pointer<Contact> k(new Contact(Math::Point2D(), Math::Vector2D(0.0003f, 0), Math::Point2D(),
                                         Math::Point2D(), 1.0f, 0, 0, false));
    EXPECT_EQ(engine.AddContact(id, 0, k), nullptr);
    EXPECT_TRUE(engine.GetContacts().empty());
    k->UpdateRowCount();
    EXPECT_EQ(k->GetRowCount(), 0);
}

// The body-1 point (0, 0.2) and body-2 point (0, 1) start with depth 0.2. Moving body 2 along the
// normal adds to the depth: +0.1 gives 0.3 and -0.1 gives 0.1. Moving it -0.5 would give -0.3,
// which is clamped to 0.
TEST_F(ContactTest, UpdateDepth) {
    PhysicsEngine engine;
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    const int32_t b = engine.AddRigidBody(MakeBody(1, 1, {0, 1}));
    struct Case {
        float moveB;     // body 2's move along y after the rows were built
        float expected;  // depth that remains
    };
    // The carried points start apart (body 1 was moved down by 0.2 since
    // contact), so separationBefore points up.
    const Case cases[] = {{0.0f, 0.2f}, {0.1f, 0.3f}, {-0.1f, 0.1f}, {-0.5f, 0.0f}};
    for (const Case& c : cases) {
        // Both bodies are put back before each case, because the previous case moved body 2.
        engine.SetRigidBodyPosition(a, {0, 0});
        engine.SetRigidBodyPosition(b, {0, 1});
        Core::Pointer<Contact> k(new Contact(Math::Point2D(0, 0.5f), Math::Vector2D(0, 1), Math::Point2D(0, 0.2f),
                                             Math::Point2D(0, 1), 0.2f, 0, 0, true));
        engine.AddContact(a, b, k);
        Build(*k);
        engine.SetRigidBodyPosition(b, {0, 1 + c.moveB});
        EXPECT_NEAR(k->UpdateDepth(), c.expected, 1e-5f) << c.moveB;
        engine.RemoveContact(k.Get());
    }
}

// A contact against the static body alone ends up with both carried points on the contact point,
// so no depth remains.
TEST_F(ContactTest, UntouchedContactHasNoDepthLeft) {
    PhysicsEngine engine;
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    Core::Pointer<Contact> k(new Contact(Math::Point2D(0, -1), Math::Vector2D(0, 1), Math::Point2D(0, 0),
                                         Math::Point2D(), 0.3f, 0, 0, false));
    engine.AddContact(a, 0, k);
    Build(*k);
    EXPECT_EQ(k->GetPoint1(), k->GetPoint());
    EXPECT_EQ(k->GetPoint2(), k->GetPoint());
    EXPECT_EQ(k->UpdateDepth(), 0.0f);
}

TEST_F(ContactTest, ReloadedContactBuildsTheSameRows) {
    PhysicsEngine engine;
    float step = 0.02f;
    PhysicsEngine::SetSimulationStep(step);
    const int32_t a = engine.AddRigidBody(MakeBody(1, 2, {0, 0}));
    const int32_t b = engine.AddRigidBody(MakeBody(3, 4, {1, 1}));
    engine.GetRigidBody(a)->SetVelocity({1, -2});
    engine.GetRigidBody(b)->SetAngularVelocity(30);
    Core::Pointer<Contact> k(new Contact(Math::Point2D(0.5f, 0.4f), Math::Vector2D(1, 1), Math::Point2D(-0.1f, 0),
                                         Math::Point2D(1, 1.2f), 0.05f, 0.4f, 0.6f, true));
    engine.AddContact(a, b, k);
    Build(*k);
    // This is the first 12 floats: rows 0 and 1, six floats each.
    std::vector<float> rows(solver.GetJacobianRow(0), solver.GetJacobianRow(0) + 12);
    const float t0 = solver.GetTarget()[0];

    Core::Pointer<Contact> back = PhysicsTest::RoundTrip(k.Get());
    ASSERT_TRUE(back.Get());
    EXPECT_EQ(back->GetLocalPoint1(), k->GetLocalPoint1());
    EXPECT_EQ(back->GetArm2(), k->GetArm2());
    EXPECT_EQ(back->GetRestitution(), 0.4f);
    EXPECT_TRUE(back->IsBetweenBodies());
    // The loaded contact is prepared before it builds, as the original was when it was added to
    // the engine.
    back->Prepare();
    Build(*back);
    EXPECT_EQ(std::vector<float>(solver.GetJacobianRow(0), solver.GetJacobianRow(0) + 12), rows);
    EXPECT_EQ(solver.GetTarget()[0], t0);
    Contact blank;
    Joint base;
    // The contact's record is 165 bytes longer than a bare Joint's, which fixes the size of the
    // saved layout.
    EXPECT_EQ(PhysicsTest::RecordSize(blank) - PhysicsTest::RecordSize(base), 165u);
}
