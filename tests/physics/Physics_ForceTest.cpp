/*
 * Tests forces attached to rigid bodies. It covers the ConstantForce modes, how evaluation sums
 * into the body's force and torque, point forces that follow the body's pose, gravity and drag,
 * the global scale, expiry by time to live, and the slot container with its stack of free indices.
 * It also checks saved records, cloning, a force shared between two bodies, and files whose counts
 * overrun the buffer. Forces reach a body through AddForce, which returns a slot index.
 * EvaluateForces then advances and sums every occupied slot.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

class ForceTest : public PhysicsTest::Fixture {};

TEST_F(ForceTest, ConstantForceConstructors) {
    struct Case {
        Core::Pointer<ConstantForce> force;
        Math::Vector2D vector;
        Math::Point2D position;
        int mode;
    };
    // Constructors taking a point give mode 2, a bare vector gives mode 0, and a single float
    // gives mode 1. A magnitude after the vector rescales it: (3, 4) has length 5, so magnitude 10
    // gives (6, 8). An angle is in degrees, so 90 with magnitude 2 gives (0, 2).
    const Case cases[] = {
        {new ConstantForce(Math::Point2D(1, 1), Math::Vector2D(3, 4), 0), {3, 4}, {1, 1}, 2},
        {new ConstantForce(Math::Point2D(1, 1), Math::Vector2D(3, 4), 10, 0), {6, 8}, {1, 1}, 2},
        {new ConstantForce(Math::Point2D(1, 1), 90.0f, 2, 0), {0, 2}, {1, 1}, 2},
        {new ConstantForce(Math::Vector2D(3, 4), 0), {3, 4}, {0, 0}, 0},
        {new ConstantForce(Math::Vector2D(3, 4), 10, 0), {6, 8}, {0, 0}, 0},
        {new ConstantForce(90.0f, 2.0f, 0.0f), {0, 2}, {0, 0}, 0},
        {new ConstantForce(5.0f, 0.0f), {5, 5}, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.force->GetVector().x, c.vector.x, 1e-6f);
        EXPECT_NEAR(c.force->GetVector().y, c.vector.y, 1e-6f);
        EXPECT_EQ(c.force->GetPosition(), c.position);
        EXPECT_EQ(c.force->GetMode(), c.mode);
        EXPECT_EQ(c.force->GetForceKind(), 0);
    }
}

TEST_F(ForceTest, ConstantForceEvaluation) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    struct Case {
        Core::Pointer<Force> force;
        Math::Vector2D force_;
        float torque;
    };
    const Case cases[] = {
        {new ConstantForce(Math::Vector2D(3, 4), 0), {3, 4}, 0},
        {new ConstantForce(5.0f, 0.0f), {0, 0}, 5},
        // At (2, 0) from the centre, pushing up: torque 2 * 1.
        {new ConstantForce(Math::Point2D(2, 0), Math::Vector2D(0, 1), 0), {0, 1}, 2},
    };
    for (const Case& c : cases) {
        b->RemoveAllForces();
        b->AddForce(c.force);
        b->EvaluateForces(0.02f);
        EXPECT_EQ(b->GetForce(), c.force_);
        EXPECT_FLOAT_EQ(b->GetTorque(), c.torque);
    }
}

TEST_F(ForceTest, PointForceFollowsTheBody) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {10, 0});
    Core::Pointer<Force> f(new ConstantForce(Math::Point2D(11, 0), Math::Vector2D(0, 1), 0));
    b->AddForce(f);
    // The world point (11, 0) is stored relative to the body at (10, 0), giving (1, 0).
    EXPECT_EQ(f->GetLocalPosition(), Math::Point2D(1, 0));
    b->SetPosition({0, 5});
    b->SetOrientation(90);
    // Update maps the local point back to world space: (1, 0) turned 90 degrees is (0, 1), which
    // plus (0, 5) gives (0, 6).
    f->Update(0.01f);
    EXPECT_NEAR(f->GetPosition().x, 0, 1e-5f);
    EXPECT_NEAR(f->GetPosition().y, 6, 1e-5f);
    EXPECT_NEAR(f->GetArm().y, 1, 1e-5f);
    EXPECT_NEAR(f->GetEvaluatedTorque(), 0, 1e-5f); // arm parallel to the force
}

TEST_F(ForceTest, GravityAndDrag) {
    Core::Pointer<RigidBody> b = MakeBody(2, 1, {0, 0});
    Core::Pointer<GravityForce> g(new GravityForce());
    EXPECT_EQ(g->GetGravityDirection(), Math::Vector2D(0, -1));
    EXPECT_EQ(g->GetGravityFactor(), 9.8f);
    // With no body there is no mass to scale by, so the evaluated force stays at zero.
    g->Evaluate(0.02f); // no body: results kept
    EXPECT_EQ(g->GetEvaluatedForce(), Math::Vector2D());
    b->AddForce(g);
    g->Evaluate(0.02f);
    // Gravity is mass times factor along the direction: 2 x 9.8 = 19.6 downward.
    EXPECT_FLOAT_EQ(g->GetEvaluatedForce().y, -19.6f);

    Core::Pointer<GravityForce> sideways(new GravityForce(Math::Vector2D(3, 0), 2));
    // The given direction is normalised, so (3, 0) becomes (1, 0).
    EXPECT_EQ(sideways->GetGravityDirection(), Math::Vector2D(1, 0));

    Core::Pointer<DragForce> d(new DragForce(0.5f, 1.0f));
    b->AddForce(d);
    b->SetVelocity({4, -2});
    b->SetAngularVelocity(180); // pi radians per second
    d->Evaluate(0.02f);
    // Drag opposes motion: -0.5 x (4, -2) = (-2, 1). The torque is -1 x 180 = -180, in the same
    // units as the angular velocity.
    EXPECT_EQ(d->GetEvaluatedForce(), Math::Vector2D(-2, 1));
    EXPECT_NEAR(d->GetEvaluatedTorque(), -180.0f, 1e-3f);
}

TEST_F(ForceTest, EvaluatedSumsAreScaled) {
    // The scale multiplies the summed results: force (1, 2) becomes (15, 30) and torque 3 becomes
    // 45.
    PhysicsEngine::SetScale(15);
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    b->AddForce(Core::Pointer<Force>(new ConstantForce(Math::Vector2D(1, 2), 0)));
    b->AddForce(Core::Pointer<Force>(new ConstantForce(3.0f, 0.0f)));
    b->EvaluateForces(0.02f);
    EXPECT_EQ(b->GetForce(), Math::Vector2D(15, 30));
    EXPECT_EQ(b->GetTorque(), 45.0f);
}

TEST_F(ForceTest, TimeToLiveCountsTheLastEvaluation) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    // The last argument is the time to live, here 0.1.
    b->AddForce(Core::Pointer<Force>(new ConstantForce(Math::Vector2D(1, 0), 0.1f)));
    b->EvaluateForces(0.05f);
    EXPECT_EQ(b->GetForce().x, 1.0f);
    EXPECT_TRUE(b->GetForces().GetSlots()[0].Get());
    // The second step brings the age to 0.1, which is not below the limit. The slot is cleared,
    // but this step's force is still counted, and only the third step sums to zero.
    b->EvaluateForces(0.05f); // time 0.1 is not below 0.1: expires, still counts
    EXPECT_EQ(b->GetForce().x, 1.0f);
    EXPECT_FALSE(b->GetForces().GetSlots()[0].Get());
    b->EvaluateForces(0.05f);
    EXPECT_EQ(b->GetForce().x, 0.0f);
}

TEST_F(ForceTest, SlotsStayStableAndAreReusedLastFreedFirst) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    auto add = [&] { return b->AddForce(Core::Pointer<Force>(new ConstantForce(Math::Vector2D(1, 0), 0))); };
    EXPECT_EQ(add(), 0);
    EXPECT_EQ(add(), 1);
    EXPECT_EQ(add(), 2);
    // Freed indices are pushed onto a stack and AddForce pops the last one pushed: freeing 1 then
    // 0 gives back 0 first, then 1.
    EXPECT_TRUE(b->RemoveForce(1));
    EXPECT_TRUE(b->RemoveForce(0));
    EXPECT_EQ(add(), 0);
    EXPECT_EQ(add(), 1);
    // -1, an index past the three slots, and a far index are all rejected, as is removing an
    // already empty slot.
    for (int bad : {-1, 3, 100}) EXPECT_FALSE(b->RemoveForce(bad)) << bad;
    EXPECT_TRUE(b->RemoveForce(2));
    EXPECT_FALSE(b->RemoveForce(2));
    EXPECT_TRUE(b->RemoveAllForces());
    // RemoveAllForces pushes the occupied slots in index order after the 2 already freed. The next
    // AddForce would therefore get slot 1.
    EXPECT_EQ(b->GetForces().GetFreeSlots(), (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(ForceTest, RecordsRoundTripWithFreeStackOrder) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    for (int i = 0; i < 8; ++i) b->AddForce(Core::Pointer<Force>(new DragForce(0.1f * i, 0.2f)));
    b->RemoveForce(4);
    b->RemoveForce(2);
    b->RemoveForce(7);
    Core::Pointer<RigidBody> back = PhysicsTest::RoundTrip(b.Get());
    ASSERT_TRUE(back.Get());
    // The free stack keeps its order through saving, so slot 7, freed last, is the first one
    // reused.
    EXPECT_EQ(back->GetForces().GetFreeSlots(), (std::vector<int32_t>{4, 2, 7}));
    EXPECT_EQ(back->AddForce(Core::Pointer<Force>(new GravityForce())), 7);
    auto* drag = dynamic_cast<DragForce*>(back->GetForces().GetSlots()[3].Get());
    ASSERT_NE(drag, nullptr);
    // Slot 3 was filled with linear drag 0.1 x 3.
    EXPECT_FLOAT_EQ(drag->GetLinearDrag(), 0.3f);
}

TEST_F(ForceTest, RecordSizesAndConstantModeSurvivesSaving) {
    ConstantForce c(Math::Point2D(1, 2), Math::Vector2D(0, 3), 0);
    GravityForce g;
    DragForce d(1, 2);
    // Every force record has a 52-byte common part. Gravity adds 12 bytes, drag 8 and a constant
    // force 4, which carries the mode checked below.
    EXPECT_EQ(PhysicsTest::RecordSize(g), 52u + 12u);
    EXPECT_EQ(PhysicsTest::RecordSize(d), 52u + 8u);
    EXPECT_EQ(PhysicsTest::RecordSize(c), 52u + 4u);
    for (int mode = 0; mode < 3; ++mode) {
        Core::Pointer<ConstantForce> f;
        if (mode == 0) f = new ConstantForce(Math::Vector2D(1, 0), 0);
        if (mode == 1) f = new ConstantForce(2.0f, 0.0f);
        if (mode == 2) f = new ConstantForce(Math::Point2D(1, 0), Math::Vector2D(0, 1), 0);
        Core::Pointer<ConstantForce> back = PhysicsTest::RoundTrip(f.Get());
        ASSERT_TRUE(back.Get());
        EXPECT_EQ(back->GetMode(), mode);
    }
}

TEST_F(ForceTest, CloneCarriesAgeButNoBody) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    Core::Pointer<Force> f(new DragForce(1, 1));
    b->AddForce(f);
    f->Update(0.25f);
    Core::Pointer<Force> c(static_cast<Force*>(f->Clone()));
    EXPECT_EQ(c->GetTime(), 0.25f);
    // The clone keeps the age but no body and no evaluated result, so it has to be added to a body
    // before it acts.
    EXPECT_EQ(c->GetBody(), nullptr);
    EXPECT_EQ(c->GetEvaluatedForce(), Math::Vector2D());
    EXPECT_STREQ(c->GetClassName(), "Physics2D::DragForce");
}

// The second DragForce record in the file is swapped for a reference to object 2. The frame length
// comes from writing that force on its own.
TEST_F(ForceTest, ForceGivenToTwoBodiesStaysWithTheFirst) {
    // The second body's drag is replaced by a reference to the first's
    // (ids: body 1, its force 2).
    Core::Pointer<RigidBody> a = MakeBody(1, 1, {0, 0});
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {5, 0});
    a->AddForce(Core::Pointer<Force>(new DragForce(1, 0)));
    b->AddForce(Core::Pointer<Force>(new DragForce(2, 0)));
    Core::MemoryFile out;
    out.WriteObject(a.Get());
    out.WriteObject(b.Get());
    std::vector<unsigned char> bytes(out.GetBuffer().GetData(), out.GetBuffer().GetData() + out.GetBuffer().GetSize());
    const std::string drag = "Physics2D::DragForce";
    const size_t frame = PhysicsTest::WriteReference(b->GetForces().GetSlots()[0].Get()).size();
    ASSERT_TRUE(PhysicsTest::SpliceFrame(bytes, drag, 1, frame, PhysicsTest::ReferenceTo(drag, 2)));

    Core::MemoryFile in(bytes.data(), bytes.size());
    Core::Pointer<RigidBody> firstBack(in.ReadObjectAs<RigidBody>());
    Core::Pointer<RigidBody> secondBack(in.ReadObjectAs<RigidBody>());
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(firstBack.Get() && secondBack.Get());
    Force* shared = firstBack->GetForces().GetSlots()[0].Get();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetBody(), firstBack.Get());
    // On loading, the referenced force stays with the body that read it first, and the second
    // body's slot is left empty.
    EXPECT_EQ(secondBack->GetForces().GetSlots()[0].Get(), nullptr);

    // The second body is released first, to show that the shared force keeps working on the first:
    // drag 1 x velocity 2 gives -2.
    secondBack.Reset();
    firstBack->SetVelocity({2, 0});
    firstBack->EvaluateForces(0.02f);
    EXPECT_FLOAT_EQ(firstBack->GetForce().x, -2.0f);
}

TEST_F(ForceTest, ContainerCountsBeyondTheFileFailTheRead) {
    // The free-index count and the slot count follow the 24 bytes of mass
    // properties at the start of the body's record.
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    const std::vector<unsigned char> clean = PhysicsTest::WriteReference(b.Get());
    // The body's record starts after one byte, a four-byte field, the class name and another
    // four-byte field.
    const size_t record = 1 + 4 + std::strlen("Physics2D::RigidBody") + 4;
    for (size_t which = 0; which < 2; ++which) {
        std::vector<unsigned char> bytes = clean;
        const uint32_t huge = 0x40000000u;
        // Either the free-index count or the slot count is overwritten with a value far beyond
        // what the buffer holds.
        std::memcpy(&bytes[record + 24 + 4 * which], &huge, 4);
        Core::MemoryFile in(bytes.data(), bytes.size());
        Core::Pointer<RigidBody> back(in.ReadObjectAs<RigidBody>());
        EXPECT_TRUE(in.Failed()) << which;
        // If a body comes back anyway, its containers must be empty rather than partly filled.
        if (back.Get()) {
            EXPECT_TRUE(back->GetForces().GetSlots().empty()) << which;
            EXPECT_TRUE(back->GetForces().GetFreeSlots().empty()) << which;
        }
    }
}
