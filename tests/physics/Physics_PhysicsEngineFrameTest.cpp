#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointNail.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace {
// A joint that records its calls and writes a chosen bound row.
class ProbeJoint : public Joint {
public:
    ProbeJoint(int rows, int32_t bound) : boundRow(bound) { baseRowCount = rows; }
    void BuildRows() override {
        ++builds;
        for (int k = 0; k < rowCount; ++k) {
            Linear1(k)[1] = 1.0f;
            SetRow(k, 0.0f, 0.0f, PhysicsEngine::GetMinusInfinity(), PhysicsEngine::GetPlusInfinity());
        }
        if (rowCount > 1) rowLinks[1].boundRow = boundRow;
    }
    int builds = 0;
    int32_t boundRow;
};

Core::Pointer<Contact> Touch(float depth = 0.01f) {
    return Core::Pointer<Contact>(
        new Contact(Math::Point2D(), Math::Vector2D(0, 1), Math::Point2D(), Math::Point2D(), depth, 0, 0.5f, false));
}
} // namespace

class FramePasses : public PhysicsTest::Fixture {
protected:
    PhysicsEngine engine;
};

TEST_F(FramePasses, WithoutConstraintsBodiesMoveUnderTheirForcesAlone) {
    const int32_t id = engine.AddRigidBody(MakeBody(2, 1, {0, 0}));
    int32_t index;
    engine.AddRigidBodyForce(id, Core::Pointer<Force>(new ConstantForce(Math::Vector2D(4, 0), 0)), index);
    engine.Update(0.05f); // clamped to 0.02
    RigidBody* b = engine.GetRigidBody(id).Get();
    EXPECT_FLOAT_EQ(b->GetVelocity().x, 2.0f * 0.02f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 2.0f * 0.02f * 0.02f);
    EXPECT_EQ(engine.GetSolver().GetRowCount(), 0u);
    EXPECT_EQ(b->GetSolverSlot(), nullptr);
    const Math::Point2D before = b->GetPosition();
    engine.PostCollisionUpdate(0.02f);
    EXPECT_EQ(b->GetPosition(), before);
    EXPECT_FALSE(ConstraintSolver::IsPositionalPass());
}

namespace {
struct Feed {
    int32_t body;
    int count;
    bool staticFirst;
};
void FeedContacts(PhysicsEngine* e, void* data) {
    const Feed* f = static_cast<const Feed*>(data);
    for (int i = 0; i < f->count; ++i) {
        if (f->staticFirst)
            e->AddContact(0, f->body, Touch());
        else
            e->AddContact(f->body, 0, Touch());
    }
}
} // namespace

TEST_F(FramePasses, CarryOverIsLimitedPerContact) {
    const int32_t id = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    Feed feed{id, 30, false};
    engine.SetContactListUpdate(&FeedContacts);
    engine.SetContactListUpdateData(&feed);
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine.GetContacts().size(), 30u);
    std::vector<Contact*> old;
    for (const auto& c : engine.GetContacts()) old.push_back(c.Get());
    feed.count = 1;
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine.GetContacts().size(), 26u);
    // The carried ones come after the new one, in their old order.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(engine.GetContacts()[1 + i].Get(), old[i]);
}

TEST_F(FramePasses, StaticSideDoesNotCarryContactsOver) {
    const int32_t id = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    const int32_t other = engine.AddRigidBody(MakeBody(1, 1, {5, 0}));
    Feed feed{id, 3, false};
    engine.SetContactListUpdate(&FeedContacts);
    engine.SetContactListUpdateData(&feed);
    engine.PostCollisionUpdate(0.02f);
    // New contacts: static body first, another body second. Only a shared
    // moving side matches, so nothing is carried.
    feed = Feed{other, 1, true};
    engine.PostCollisionUpdate(0.02f);
    EXPECT_EQ(engine.GetContacts().size(), 1u);
}

TEST_F(FramePasses, PositionalPassSolvesOnlyJointsReachableFromContacts) {
    int32_t ids[5];
    for (int i = 0; i < 5; ++i) ids[i] = engine.AddRigidBody(MakeBody(1, 1, {float(i), 0}));
    Core::Pointer<Joint> far(new JointNail(Math::Point2D(3.5f, 0), 0.5f)); // 3 - 4: no contact
    Core::Pointer<Joint> link2(new JointNail(Math::Point2D(1.5f, 0), 0.5f)); // 1 - 2
    Core::Pointer<Joint> link1(new JointNail(Math::Point2D(0.5f, 0), 0.5f)); // 0 - 1
    engine.AddJoint(ids[3], ids[4], far);
    engine.AddJoint(ids[1], ids[2], link2);
    engine.AddJoint(ids[0], ids[1], link1);
    Feed feed{ids[0], 1, false};
    engine.SetContactListUpdate(&FeedContacts);
    engine.SetContactListUpdateData(&feed);
    engine.PostCollisionUpdate(0.02f);
    const auto& active = engine.GetActiveConstraints();
    ASSERT_EQ(active.size(), 3u);
    EXPECT_TRUE(active[0]->IsContact());
    EXPECT_EQ(active[1].Get(), link1.Get()); // reaches body 1 ...
    EXPECT_EQ(active[2].Get(), link2.Get()); // ... and through it body 2
    // The velocity pass takes every active joint and contact.
    engine.Update(0.02f);
    EXPECT_EQ(engine.GetActiveConstraints().size(), 4u);
}

TEST_F(FramePasses, RowsAreNumberedInListOrderAndBoundRowsRebased) {
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    const int32_t b = engine.AddRigidBody(MakeBody(1, 1, {1, 0}));
    engine.AddJoint(a, b, Core::Pointer<Joint>(new JointFixed(0.5f)));
    Core::Pointer<ProbeJoint> wild(new ProbeJoint(2, 5));
    Core::Pointer<ProbeJoint> silent(new ProbeJoint(0, 0));
    engine.AddJoint(a, b, wild);
    engine.AddJoint(a, b, silent);
    engine.AddContact(a, 0, Touch());
    engine.Update(0.02f);
    ConstraintSolver& s = engine.GetSolver();
    ASSERT_EQ(s.GetRowCount(), 7u); // fixed 3, probe 2, contact 2
    EXPECT_EQ(s.GetRowLinks()[4].boundRow, -1); // 5 is beyond the probe's rows
    EXPECT_EQ(s.GetRowLinks()[6].boundRow, 5);  // the contact's normal row
    EXPECT_EQ(wild->builds, 1);
    EXPECT_EQ(silent->builds, 0);
}

TEST_F(FramePasses, InactiveConstraintsStayOutOfEveryPass) {
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    Core::Pointer<ProbeJoint> probe(new ProbeJoint(1, -1));
    engine.AddJoint(a, 0, probe);
    probe->SetActive(false);
    engine.Update(0.02f);
    EXPECT_EQ(probe->builds, 0);
    EXPECT_EQ(engine.GetSolver().GetRowCount(), 0u);
    probe->SetActive(true);
    engine.Update(0.02f);
    EXPECT_EQ(probe->builds, 1);
}

TEST_F(FramePasses, PositionalPassPushesOutOfTheStaticBody) {
    PhysicsEngine::SetScale(15);
    engine.SetAccuracy(150);
    const int32_t id = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    Feed feed{id, 1, false};
    engine.SetContactListUpdate(&FeedContacts);
    engine.SetContactListUpdateData(&feed);
    engine.PostCollisionUpdate(0.02f);
    // Depth 0.01 removed in one pass, along the normal.
    EXPECT_NEAR(engine.GetRigidBody(id)->GetPosition().y, 0.01f, 1e-4f);
    EXPECT_NEAR(engine.GetRigidBody(id)->GetPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(engine.GetContacts()[0]->GetDepth(), 0.0f, 1e-4f);
    // The static body took part with a slot of its own, and did not move.
    RigidBody* stat = engine.GetOwnStaticBody();
    const auto& bodies = engine.GetConstraintBodies();
    EXPECT_NE(std::find_if(bodies.begin(), bodies.end(), [&](const Core::Pointer<RigidBody>& p) { return p.Get() == stat; }),
              bodies.end());
    EXPECT_EQ(stat->GetPosition(), Math::Point2D());
    EXPECT_EQ(stat->GetSolverSlot(), nullptr);
}

namespace {
// An owner that leaves the world from its own callback, as an object that
// moved out of the level would.
struct Leaver {
    PhysicsEngine* engine;
    int32_t id;
    bool reset;
};
void LeaveWorld(RigidBody*, void* data) {
    Leaver* l = static_cast<Leaver*>(data);
    if (!l->engine) return;
    PhysicsEngine* e = l->engine;
    l->engine = nullptr;
    if (l->reset)
        e->Reset();
    else
        e->RemoveRigidBody(l->id);
}
} // namespace

TEST_F(FramePasses, CallbacksMayTakeTheirBodyOutOfTheWorld) {
    for (bool reset : {false, true}) {
        PhysicsEngine world;
        Leaver leaver{nullptr, 0, reset};
        Core::Pointer<RigidBody> b(
            new RigidBody(MassProperties(1, 1, Math::Point2D()), 0, &LeaveWorld, &LeaveWorld, &leaver));
        leaver.id = world.AddRigidBody(b);
        const int32_t other = world.AddRigidBody(MakeBody(1, 1, {3, 0}));
        world.AddContact(leaver.id, 0, Touch());
        b.Reset(); // the world holds the only reference
        leaver.engine = &world;
        world.Update(0.02f); // the update callback leaves
        EXPECT_EQ(world.GetRigidBody(leaver.id).Get(), nullptr) << reset;
        if (!reset) {
            EXPECT_NE(world.GetRigidBody(other).Get(), nullptr);
        }
    }
    // The post-collision callback leaving in the middle of the positional moves.
    for (bool reset : {false, true}) {
        PhysicsEngine world;
        Leaver leaver{nullptr, 0, reset};
        Core::Pointer<RigidBody> b(
            new RigidBody(MassProperties(1, 1, Math::Point2D()), 0, nullptr, &LeaveWorld, &leaver));
        leaver.id = world.AddRigidBody(b);
        Core::Pointer<RigidBody> otherBody = MakeBody(1, 1, {0, 0});
        const int32_t other = world.AddRigidBody(otherBody);
        Feed feed{leaver.id, 1, false};
        world.SetContactListUpdate(&FeedContacts);
        world.SetContactListUpdateData(&feed);
        world.AddJoint(leaver.id, other, Core::Pointer<Joint>(new JointNail(Math::Point2D(0, 0), 0.5f)));
        b.Reset();
        leaver.engine = &world;
        world.PostCollisionUpdate(0.02f);
        EXPECT_EQ(world.GetRigidBody(leaver.id).Get(), nullptr) << reset;
        // Moved or not, no body keeps a slot into the solver after the pass.
        EXPECT_EQ(otherBody->GetSolverSlot(), nullptr) << reset;
        EXPECT_EQ(world.GetOwnStaticBody()->GetSolverSlot(), nullptr) << reset;
    }
}

namespace {
// First frame: a contact between bodies 1 and 2. Second frame: body 1 is
// removed and a new contact between bodies 3 and 2 is made, which would
// carry the old one over through their shared body 2.
void RemoveThenTouch(PhysicsEngine* e, void* data) {
    int* frame = static_cast<int*>(data);
    if (++*frame == 1) {
        e->AddContact(1, 2, Touch());
    } else {
        e->RemoveRigidBody(1);
        e->AddContact(3, 2, Touch());
    }
}
} // namespace

TEST_F(FramePasses, BodyRemovedInTheContactCallbackIsNotCarriedBack) {
    Core::Pointer<RigidBody> removed = MakeBody(1, 1, {0, 0});
    engine.AddRigidBody(removed);
    engine.AddRigidBody(MakeBody(1, 1, {0, 1}));
    engine.AddRigidBody(MakeBody(1, 1, {1, 1}));
    int frame = 0;
    engine.SetContactListUpdate(&RemoveThenTouch);
    engine.SetContactListUpdateData(&frame);
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine.GetContacts().size(), 1u);
    const Math::Point2D before = removed->GetPosition();
    engine.PostCollisionUpdate(0.02f);
    ASSERT_EQ(engine.GetContacts().size(), 1u);
    EXPECT_NE(engine.GetContacts()[0]->GetBody1(), removed.Get());
    EXPECT_EQ(removed->GetPosition(), before); // no longer moved by the world
}
