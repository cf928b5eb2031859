/*
 * Exercises PhysicsEngine's world bookkeeping: how body ids are handed out and reused, the getters
 * and setters that work by id, and how joints and contacts fall back to the engine's static body.
 * It also covers the accuracy floor and what Reset keeps. The second half saves and loads whole
 * engines, then patches or truncates the saved bytes to check that Load restores holes, free ids,
 * joints and static settings, refuses bad values and fails cleanly on damaged files.
 */
#include "PhysicsTestSupport.h"

#include <cstring>

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

class EngineTest : public PhysicsTest::Fixture {
protected:
    PhysicsEngine engine;
};

// Ids start at 1, and freed ids are handed out last-freed-first: after freeing 2 then 3, the next
// adds get 3 and then 2. A null body gets 0, the failure id.
TEST_F(EngineTest, IdsAreReusedLastFreedFirst) {
    EXPECT_EQ(engine.AddRigidBody(MakeBody(1, 1, {0, 0})), 1);
    EXPECT_EQ(engine.AddRigidBody(MakeBody(1, 1, {0, 0})), 2);
    EXPECT_EQ(engine.AddRigidBody(MakeBody(1, 1, {0, 0})), 3);
    EXPECT_TRUE(engine.RemoveRigidBody(2));
    EXPECT_TRUE(engine.RemoveRigidBody(3));
    EXPECT_EQ(engine.AddRigidBody(MakeBody(1, 1, {0, 0})), 3);
    EXPECT_EQ(engine.AddRigidBody(MakeBody(1, 1, {0, 0})), 2);
    EXPECT_EQ(engine.AddRigidBody(Core::Pointer<RigidBody>()), 0);
}

// The ids 0, -1, 3 (never issued) and 1 (already removed) are all refused. The list stays at 2
// entries because a removal leaves a hole in place of the body.
TEST_F(EngineTest, RemovingUnknownIdsFails) {
    engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    EXPECT_TRUE(engine.RemoveRigidBody(1));
    for (int32_t id : {0, -1, 3, 1}) EXPECT_FALSE(engine.RemoveRigidBody(id)) << id;
    EXPECT_EQ(engine.GetRigidBodyList().size(), 2u);
    EXPECT_EQ(engine.GetRigidBody(0).Get(), nullptr);
    EXPECT_EQ(engine.GetRigidBody(5).Get(), nullptr);
}

// Adding the same pointer a second time returns 0 and leaves the list at one entry. After removal
// the body is accepted again and takes the freed id 1.
TEST_F(EngineTest, BodyAddedTwiceIsRefused) {
    Core::Pointer<RigidBody> b = MakeBody(1, 1, {0, 0});
    EXPECT_EQ(engine.AddRigidBody(b), 1);
    EXPECT_EQ(engine.AddRigidBody(b), 0);
    EXPECT_EQ(engine.GetRigidBodyList().size(), 1u);
    // Once removed it may come back.
    engine.RemoveRigidBody(1);
    EXPECT_EQ(engine.AddRigidBody(b), 1);
}

namespace {
// A file-scope counter shared with the callback below, so the test resets it before use.
int addedCallbacks = 0;
void CountUpdate(RigidBody*, void*) { ++addedCallbacks; }
} // namespace

// The third constructor argument is the update callback; adding the body must call it exactly
// once.
TEST_F(EngineTest, AddingRebuildsTheTransformAndReportsTheMove) {
    addedCallbacks = 0;
    Core::Pointer<RigidBody> b(
        new RigidBody(MassProperties(1, 1, Math::Point2D()), 0, &CountUpdate, nullptr, nullptr));
    engine.AddRigidBody(b);
    EXPECT_EQ(addedCallbacks, 1);
}

// With scale 15, a velocity set by id is stored multiplied by the scale, (1, 2) becoming (15, 30),
// and the getter divides it back. Angular velocity is not scaled.
TEST_F(EngineTest, OperationsById) {
    PhysicsEngine::SetScale(15);
    const int32_t id = engine.AddRigidBody(MakeBody(2, 3, {0, 0}));
    EXPECT_TRUE(engine.SetRigidBodyVelocity(id, {1, 2}));
    EXPECT_EQ(engine.GetRigidBody(id)->GetVelocity(), Math::Vector2D(15, 30));
    Math::Vector2D v;
    EXPECT_TRUE(engine.GetRigidBodyVelocity(id, v));
    EXPECT_EQ(v, Math::Vector2D(1, 2));
    EXPECT_TRUE(engine.SetRigidBodyAngularVelocity(id, 90));
    float w = 0;
    EXPECT_TRUE(engine.GetRigidBodyAngularVelocity(id, w));
    EXPECT_NEAR(w, 90, 1e-4f); // not scaled
    EXPECT_TRUE(engine.SetRigidBodyPosition(id, {3, 4}));
    Math::Point2D p;
    EXPECT_TRUE(engine.GetRigidBodyPosition(id, p));
    EXPECT_EQ(p, Math::Point2D(3, 4));
    // The mass properties put the center of mass at the local origin, so it reads back as the
    // position (3, 4).
    EXPECT_TRUE(engine.GetRigidBodyCenterOfMass(id, p));
    EXPECT_EQ(p, Math::Point2D(3, 4));
    EXPECT_TRUE(engine.SetRigidBodyOrientation(id, 30));
    float o = 0;
    EXPECT_TRUE(engine.GetRigidBodyOrientation(id, o));
    EXPECT_NEAR(o, 30, 1e-4f);
    MassProperties m(5, 6, Math::Point2D());
    EXPECT_TRUE(engine.SetMassProperties(id, m));
    MassProperties out;
    EXPECT_TRUE(engine.GetMassProperties(id, out));
    // A mass of 5 gives an inverse mass of 0.2.
    EXPECT_EQ(out.GetInverseMass(), 0.2f);
    int32_t index = -1;
    EXPECT_TRUE(engine.AddRigidBodyForce(id, Core::Pointer<Force>(new GravityForce()), index));
    // The first force goes to index 0. Removing index 0 a second time fails because the list is
    // empty, while RemoveAll still reports success on an empty list.
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(engine.RemoveRigidBodyForce(id, 0));
    EXPECT_FALSE(engine.RemoveRigidBodyForce(id, 0));
    EXPECT_TRUE(engine.RemoveAllRigidBodyForces(id));

    // Unknown ids change nothing.
    for (int32_t bad : {0, 7}) {
        // For the unknown ids 0 and 7, each by-id call returns false.
        EXPECT_FALSE(engine.SetRigidBodyVelocity(bad, {1, 1}));
        EXPECT_FALSE(engine.GetRigidBodyPosition(bad, p));
        EXPECT_FALSE(engine.AddRigidBodyForce(bad, Core::Pointer<Force>(new GravityForce()), index));
        EXPECT_FALSE(engine.RemoveAllRigidBodyForces(bad));
        EXPECT_FALSE(engine.SetMassProperties(bad, m));
    }
}

TEST_F(EngineTest, CloneMakesANewBodyForTheNewOwner) {
    const int32_t id = engine.AddRigidBody(MakeBody(2, 3, {4, 5}));
    int owner = 0;
    // The clone takes the next id, 2. It is a separate body at the same position whose data
    // pointer is the new owner passed in.
    const int32_t copy = engine.CloneRigidBody(id, &owner);
    EXPECT_EQ(copy, 2);
    EXPECT_NE(engine.GetRigidBody(copy).Get(), engine.GetRigidBody(id).Get());
    EXPECT_EQ(engine.GetRigidBody(copy)->GetPosition(), Math::Point2D(4, 5));
    EXPECT_EQ(engine.GetRigidBody(copy)->GetData(), &owner);
    // Cloning id 0 or an id never issued returns 0.
    EXPECT_EQ(engine.CloneRigidBody(0, nullptr), 0);
    EXPECT_EQ(engine.CloneRigidBody(9, nullptr), 0);
}

TEST_F(EngineTest, JointsAndContactsFallBackToTheStaticBody) {
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    const int32_t b = engine.AddRigidBody(MakeBody(1, 1, {2, 0}));
    Core::Pointer<Joint> nail(new JointNail(Math::Point2D(1, 0), 0.5f));
    EXPECT_EQ(engine.AddJoint(a, b, nail), nail.Get());
    // Removing body b does not drop the nail; its second body is rebound to the engine's static
    // body.
    EXPECT_TRUE(engine.RemoveRigidBody(b));
    EXPECT_EQ(nail->GetBody2(), engine.GetOwnStaticBody());
    EXPECT_EQ(nail->GetBody1(), engine.GetRigidBody(a).Get());

    Core::Pointer<Joint> orphan(new JointNail(Math::Point2D(1, 0), 0.5f));
    // With unknown ids the joint is not added and null is returned, although the joint's first
    // body has already been set to the static body.
    EXPECT_EQ(engine.AddJoint(0, 9, orphan), nullptr);
    EXPECT_EQ(orphan->GetBody1(), engine.GetOwnStaticBody());
    EXPECT_EQ(engine.GetJoints().size(), 1u);
    EXPECT_EQ(engine.AddJoint(a, 0, Core::Pointer<Joint>()), nullptr);

    Core::Pointer<Contact> k(new Contact(Math::Point2D(), Math::Vector2D(0, 1), Math::Point2D(5, 5),
                                         Math::Point2D(6, 6), 0, 0, 0, false));
    // Body id 0 stands for the static body. Its anchor (5, 5) is reset to the origin, while the
    // moving side keeps its anchor (6, 6).
    EXPECT_EQ(engine.AddContact(0, a, k), k.Get());
    EXPECT_EQ(k->GetBody1(), engine.GetOwnStaticBody());
    EXPECT_EQ(k->GetAnchor1(), Math::Point2D());
    EXPECT_EQ(k->GetAnchor2(), Math::Point2D(6, 6));
    Core::Pointer<Contact> none(new Contact(Math::Point2D(), Math::Vector2D(0, 1), Math::Point2D(5, 5),
                                            Math::Point2D(6, 6), 0, 0, 0, false));
    // A contact with the static body on both sides is refused.
    EXPECT_EQ(engine.AddContact(0, 0, none), nullptr);

    // Removing a body drops its contacts.
    EXPECT_TRUE(engine.RemoveRigidBody(a));
    // Removing body a also drops every contact that used it.
    EXPECT_TRUE(engine.GetContacts().empty());
}

TEST_F(EngineTest, AccuracyHasAFloorOfTen) {
    struct Case {
        uint32_t given, stored;
    };
    // Any value below 10, zero included, is stored as 10; larger values are kept as given.
    const Case cases[] = {{3, 10}, {0, 10}, {10, 10}, {150, 150}};
    for (const Case& c : cases) {
        engine.SetAccuracy(c.given);
        EXPECT_EQ(engine.GetAccuracy(), c.stored);
    }
}

TEST_F(EngineTest, ResetKeepsTheStaticBodyAndSettings) {
    engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    engine.RemoveRigidBody(1);
    engine.SetAccuracy(150);
    RigidBody* stat = engine.GetOwnStaticBody();
    // Reset empties the body list but keeps the same static body and the accuracy; ids then start
    // again at 1.
    engine.Reset();
    EXPECT_TRUE(engine.GetRigidBodyList().empty());
    EXPECT_EQ(engine.GetOwnStaticBody(), stat);
    EXPECT_EQ(engine.GetAccuracy(), 150u);
    EXPECT_EQ(engine.AddRigidBody(MakeBody(1, 1, {0, 0})), 1);
}

namespace {
// Save writes the engine as an object reference; Load reads an object back from those bytes and
// casts it to PhysicsEngine.
std::vector<unsigned char> Save(PhysicsEngine& e) { return PhysicsTest::WriteReference(&e); }
Core::Pointer<PhysicsEngine> Load(const std::vector<unsigned char>& bytes) {
    Core::MemoryFile in(bytes.data(), bytes.size());
    return Core::Pointer<PhysicsEngine>(in.ReadObjectAs<PhysicsEngine>());
}
} // namespace

TEST_F(EngineTest, SaveLoadKeepsHolesFreeIdsJointsAndSettings) {
    // The masses are 1 to 5, so body 5 can be recognised after loading by its mass of 5.
    for (int i = 0; i < 5; ++i) engine.AddRigidBody(MakeBody(1.0f + i, 1, {float(i), 0}));
    engine.RemoveRigidBody(2);
    engine.RemoveRigidBody(4);
    engine.AddJoint(1, 3, Core::Pointer<Joint>(new JointHinge(Math::Point2D(1, 0), 20, 0.3f)));
    engine.AddContact(1, 0, Core::Pointer<Contact>(new Contact(Math::Point2D(), Math::Vector2D(0, 1),
                                                              Math::Point2D(), Math::Point2D(), 0, 0, 0, false)));
    engine.SetAccuracy(150);
    PhysicsEngine::SetScale(15);
    PhysicsEngine::SetMaximumSimulationStep(0.03f);
    const std::vector<unsigned char> bytes = Save(engine);
    // Changing the statics after saving shows that Load restores scale 15 and maximum step 0.03
    // from the file.
    PhysicsEngine::SetScale(2);
    PhysicsEngine::SetMaximumSimulationStep(0.01f);

    Core::Pointer<PhysicsEngine> back = Load(bytes);
    ASSERT_TRUE(back.Get());
    ASSERT_EQ(back->GetRigidBodyList().size(), 5u);
    EXPECT_EQ(back->GetRigidBody(2).Get(), nullptr);
    EXPECT_EQ(back->GetRigidBody(4).Get(), nullptr);
    EXPECT_EQ(back->GetRigidBody(5)->GetMassProperties().GetMass(), 5.0f);
    // The holes at 2 and 4 survive as null entries, and the free ids keep their order {2, 4}, so
    // the next adds get 4 and then 2. Contacts are not saved.
    EXPECT_EQ(back->GetFreeIds(), (std::vector<int32_t>{2, 4}));
    ASSERT_EQ(back->GetJoints().size(), 1u);
    EXPECT_EQ(back->GetJoints()[0]->GetBody1(), back->GetRigidBody(1).Get());
    EXPECT_EQ(back->GetJoints()[0]->GetBody2(), back->GetRigidBody(3).Get());
    EXPECT_TRUE(back->GetContacts().empty());
    EXPECT_EQ(back->GetAccuracy(), 150u);
    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.03f);
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), back->GetOwnStaticBody());
    EXPECT_EQ(back->AddRigidBody(MakeBody(1, 1, {0, 0})), 4);
    EXPECT_EQ(back->AddRigidBody(MakeBody(1, 1, {0, 0})), 2);
}

TEST_F(EngineTest, LoadIntoAnEngineInUseReplacesItsWorld) {
    PhysicsEngine saved;
    saved.AddRigidBody(MakeBody(1, 1, {0, 0}));
    saved.AddRigidBody(MakeBody(1, 1, {1, 0}));
    saved.AddJoint(1, 2, Core::Pointer<Joint>(new JointHinge(Math::Point2D(1, 0), 20, 0.3f)));
    Core::MemoryFile out;
    saved.Save(&out);

    for (int i = 0; i < 3; ++i) engine.AddRigidBody(MakeBody(1, 1, {float(i), 0}));
    engine.AddJoint(1, 2, Core::Pointer<Joint>(new JointHinge(Math::Point2D(0, 0), 20, 0.3f)));
    engine.AddJoint(2, 3, Core::Pointer<Joint>(new JointHinge(Math::Point2D(1, 0), 20, 0.3f)));
    engine.AddContact(1, 0, Core::Pointer<Contact>(new Contact(Math::Point2D(), Math::Vector2D(0, 1),
                                                              Math::Point2D(), Math::Point2D(), 0, 0, 0, false)));
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    // Loading into a populated engine discards its three bodies, two joints and contact, and takes
    // the saved two bodies and one joint. The final Update runs on the replaced world.
    engine.Load(&in);
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(engine.GetRigidBodyList().size(), 2u);
    ASSERT_EQ(engine.GetJoints().size(), 1u);
    EXPECT_EQ(engine.GetJoints()[0]->GetBody1(), engine.GetRigidBody(1).Get());
    EXPECT_EQ(engine.GetJoints()[0]->GetBody2(), engine.GetRigidBody(2).Get());
    EXPECT_TRUE(engine.GetContacts().empty());
    engine.Update(0.01f);
}

TEST_F(EngineTest, LoadAppliesTheSettersGuards) {
    // Patch the six trailing settings floats: scale 0 and a maximum step of
    // -1 must not reach the world.
    struct Case {
        float maxStep, scale, plusInfinity;
        int32_t iterations;
    };
    const Case cases[] = {{-1.0f, 0.0f, INFINITY, 3}, {0.0f, NAN, NAN, 0}, {NAN, INFINITY, -1.0f, 9}};
    for (const Case& c : cases) {
        PhysicsEngine source;
        source.AddRigidBody(MakeBody(1, 1, {0, 0}));
        std::vector<unsigned char> bytes = Save(source);
        // The last 24 bytes are six settings floats: plus infinity first, maximum step fourth and
        // scale fifth. The value read as accuracy lies 9 bytes and two 4-byte values before them.
        const size_t settings = bytes.size() - 6 * 4;
        const size_t solver = settings - 2 * 4 - 9;
        std::memcpy(&bytes[solver], &c.iterations, 4);
        std::memcpy(&bytes[settings], &c.plusInfinity, 4);
        std::memcpy(&bytes[settings + 3 * 4], &c.maxStep, 4);
        std::memcpy(&bytes[settings + 4 * 4], &c.scale, 4);
        PhysicsEngine::SetScale(15);
        PhysicsEngine::SetMaximumSimulationStep(0.02f);
        Core::Pointer<PhysicsEngine> back = Load(bytes);
        ASSERT_TRUE(back.Get());
        EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
        EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
        EXPECT_EQ(PhysicsEngine::GetPlusInfinity(), 3.4028235e38f);
        // Iteration counts 3, 0 and 9 all fall below the floor, so the accuracy is 10. The
        // velocity round trip below shows that a usable scale stayed in force.
        EXPECT_EQ(back->GetAccuracy(), 10u);
        Math::Vector2D v;
        back->SetRigidBodyVelocity(1, {3, 3});
        back->GetRigidBodyVelocity(1, v);
        EXPECT_EQ(v, Math::Vector2D(3, 3));
    }
}

TEST_F(EngineTest, LoadDropsFreeIdsThatNameLiveBodies) {
    for (int i = 0; i < 3; ++i) engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    engine.RemoveRigidBody(2);
    std::vector<unsigned char> bytes = Save(engine);
    // The free-id count and the ids follow the static body's reference; find
    // the single free id 2 and turn it into 1, which names a live body.
    const int32_t one = 1, two = 2;
    bool patched = false;
    // The free-id list (count, then ids) comes just before the body count, so the pattern count 1,
    // id 2, body count 3 finds the single free id.
    for (size_t i = 0; i + 8 <= bytes.size(); ++i) {
        int32_t n, id;
        std::memcpy(&n, &bytes[i], 4);
        std::memcpy(&id, &bytes[i + 4], 4);
        int32_t bodies = 0;
        if (i + 12 <= bytes.size()) std::memcpy(&bodies, &bytes[i + 8], 4);
        if (n == 1 && id == two && bodies == 3) {
            std::memcpy(&bytes[i + 4], &one, 4);
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    Core::Pointer<PhysicsEngine> back = Load(bytes);
    ASSERT_TRUE(back.Get());
    // A free id that names a live body is dropped on load, so the list is empty, the next add gets
    // the new id 4 and body 1 is left in place.
    EXPECT_TRUE(back->GetFreeIds().empty());
    RigidBody* first = back->GetRigidBody(1).Get();
    EXPECT_EQ(back->AddRigidBody(MakeBody(1, 1, {0, 0})), 4);
    EXPECT_EQ(back->GetRigidBody(1).Get(), first);
}

TEST_F(EngineTest, CountsBeyondTheFileFailTheRead) {
    // An empty world: the free-id, body, constraint-body and joint counts
    // stand one after the other behind the static body's reference.
    PhysicsEngine empty;
    const std::vector<unsigned char> clean = Save(empty);
    // Length of the object header as the test computes it: one byte, a 4-byte value, the class
    // name and two more 4-byte values.
    const size_t header = 1 + 4 + std::strlen("Physics2D::PhysicsEngine") + 4 + 4;
    const size_t counts = header + PhysicsTest::WriteReference(empty.GetOwnStaticBody()).size();
    for (size_t which = 0; which < 4; ++which) {
        std::vector<unsigned char> bytes = clean;
        int32_t zero;
        std::memcpy(&zero, &bytes[counts + 4 * which], 4);
        ASSERT_EQ(zero, 0) << which;
        // Each count is zero in the clean file; setting it to 0x40000000 (1073741824) must make
        // the read fail, and any engine still returned must hold no bodies or joints.
        const uint32_t huge = 0x40000000u;
        std::memcpy(&bytes[counts + 4 * which], &huge, 4);
        Core::MemoryFile in(bytes.data(), bytes.size());
        Core::Pointer<PhysicsEngine> back(in.ReadObjectAs<PhysicsEngine>());
        EXPECT_TRUE(in.Failed()) << which;
        if (back.Get()) {
            EXPECT_TRUE(back->GetRigidBodyList().empty()) << which;
            EXPECT_TRUE(back->GetJoints().empty()) << which;
        }
    }
}

TEST_F(EngineTest, TruncatedFileLoadsWithoutCrashing) {
    for (int i = 0; i < 3; ++i) engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    engine.AddJoint(1, 2, Core::Pointer<Joint>(new JointNail(Math::Point2D(), 0.5f)));
    const std::vector<unsigned char> bytes = Save(engine);
    // Cuts are taken every 7 bytes from 0. Every cut must report failure, and any partial engine
    // returned must survive both passes.
    for (size_t cut = 0; cut < bytes.size(); cut += 7) {
        Core::MemoryFile in(bytes.data(), cut);
        Core::Pointer<PhysicsEngine> back(in.ReadObjectAs<PhysicsEngine>());
        EXPECT_TRUE(in.Failed()) << "a file cut at " << cut << " reads as whole";
        if (back.Get()) {
            back->Update(0.02f);
            back->PostCollisionUpdate(0.02f);
        }
    }
}

TEST_F(EngineTest, JointReadWithoutABodyGoesOnWithTheStaticBody) {
    const int32_t a = engine.AddRigidBody(MakeBody(1, 1, {0, 0}));
    const int32_t b = engine.AddRigidBody(MakeBody(1, 1, {2, 0}));
    Core::Pointer<Joint> nail(new JointNail(Math::Point2D(1, 0), 0.5f));
    engine.AddJoint(a, b, nail);
    nail->SetBody2(nullptr); // saved as a null reference: a damaged record
    const std::vector<unsigned char> bytes = Save(engine);
    nail->SetBody2(engine.GetRigidBody(b).Get());

    Core::Pointer<PhysicsEngine> back = Load(bytes);
    ASSERT_TRUE(back.Get());
    ASSERT_EQ(back->GetJoints().size(), 1u);
    Joint* j = back->GetJoints()[0].Get();
    EXPECT_EQ(j->GetBody1(), back->GetRigidBody(a).Get());
    // The null second body is read back as the static body.
    EXPECT_EQ(j->GetBody2(), back->GetOwnStaticBody());
    // Losing the other body prepares the joint again; passes run as usual.
    EXPECT_TRUE(back->RemoveRigidBody(a));
    // Removing body a rebinds the first side to the static body too, so both passes then run on a
    // joint that has the static body at both ends.
    EXPECT_EQ(j->GetBody1(), back->GetOwnStaticBody());
    back->Update(0.02f);
    back->PostCollisionUpdate(0.02f);
}
