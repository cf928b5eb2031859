/*
 * Tests GameObject inside a running test game: identifiers, cloning, destroy and script hooks,
 * lifetime, mounting, pose setters and node matrices, and collision and physics registration. The
 * GameObjects fixture starts a game whose level holds a single layer. It counts the dynamic
 * objects in that layer's collision layer and the live rigid bodies, so tests can check what an
 * object has registered or released. Circle builds one collision actor per fixture, registers it
 * with the game, and then hands out fresh dynamic objects that share it. FakeScriptHost records
 * which script hooks run, lets tests react to them, and stores the named objects that each script
 * is given.
 */
#include "Framework_FakeScriptHost.h"
#include "Framework_TestGame.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_ScriptObjectRegistry.h"
#include "framework/Quillworks_Angles.h"
#include "math/Math_Matrix4.h"
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>
#include <cmath>

using namespace FrameworkTest;
using Quillworks::GameObject;
using Quillworks::Layer;

namespace {

class GameObjects : public GameFixture {
protected:
    // Level builder 0 creates one layer. The game is started and run for its first frame and one
    // more, so the layer is in play before any test body runs.
    void StartOneLayer()
    {
        factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); };
        StartGame();
        FirstFrame();
        Frame();
    }
    Layer* TheLayer() { return LayerAt(0); }
    // Counts the occupied dynamic-object slots in the layer's collision layer, from slot 1 up to
    // the capacity. Slot 0 is never counted.
    int DynamicObjectsInLayer()
    {
        const Collision2D::CollisionLayer* layer =
            game->GetCollisionEngine()->GetLayer(TheLayer()->GetCollisionLayerId());
        int n = 0;
        for (int32_t slot = 1; slot < layer->GetDynamicObjectCapacity(); ++slot)
            n += layer->GetDynamicObject(slot) ? 1 : 0;
        return n;
    }
    // Null entries are skipped, so only bodies still in the physics engine are counted.
    int Bodies()
    {
        int n = 0;
        for (const auto& body : game->GetPhysicsEngine()->GetRigidBodyList())
            n += body ? 1 : 0;
        return n;
    }
    // A circle of radius 10 for collision objects.
    Collision2D::DynamicObject* Circle()
    {
        // The actor and its single frame, a radius-10 circle at the origin, are built and
        // registered with the game only on the first call. Later calls reuse them, so every test
        // shares one asset.
        if (!actor) {
            actor = new Collision2D::CollisionActor();
            Collision2D::CollisionAnimation* animation = new Collision2D::CollisionAnimation();
            Collision2D::CollisionFrame* frame = new Collision2D::CollisionFrame();
            frame->SetBoundingRectangle(Collision2D::QuillRect(10, -10, 10, -10), true);
            frame->AddCircle(Math::Point2D(0, 0), 10.0f, 1, true);
            animation->AddCollisionFrame(frame);
            actor->AddCollisionAnimation(animation);
            game->AddCollisionAssets(actor);
        }
        // Each call returns a new dynamic object tied to the shared actor, for the caller to
        // register through AddCollision.
        Collision2D::DynamicObject* object = new Collision2D::DynamicObject();
        object->AddCollisionData(actor, 0, 0);
        object->SetCollisionType(1);
        object->SetCanCollid(0, true);
        return object;
    }
    Collision2D::CollisionActor* actor = nullptr;
};

// Compares each axis within 1e-4 and labels any failure with what.
void ExpectNear(const Math::Point2D& expected, const Math::Point2D& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
}

} // namespace

TEST_F(GameObjects, IdsFollowCreationOrderAndRestartAfterASwitch)
{
    StartOneLayer();
    Core::Pointer<GameObject> a(new GameObject()), b(new GameObject());
    // Identifiers come from a counter that rises by one with each new object.
    EXPECT_EQ(a->GetID() + 1, b->GetID());
    game->RestartLevel();
    Frame();
    Core::Pointer<GameObject> c(new GameObject());
    // After a restart and one frame, the counter starts again from 0.
    EXPECT_EQ(0, c->GetID());
}

TEST_F(GameObjects, CloneGetsItsOwnIdentityAndRegistrationsAndKeepsThePose)
{
    StartOneLayer();
    Probe* source = new Probe("master");
    source->SetPosition(30.0f, 40.0f);
    source->SetRotationAngle(15.0f);
    source->SetLifeTime(5.0f);
    // The source gets both a collision registration and a body, so the test can check that the
    // clone makes registrations of its own.
    source->AddCollision(Circle(), TheLayer()->GetCollisionLayerId());
    source->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D(0, 0)), 0);
    TheLayer()->AddGameObject(source);
    Probe* rider = new Probe("rider");
    source->Mount(rider);
    // Three frames give the source a nonzero age before cloning, so copying the age can be told
    // apart from starting at 0.
    Frame(3);
    Core::Pointer<Probe> clone(static_cast<Probe*>(source->Clone()));
    EXPECT_NE(source->GetID(), clone->GetID());
    EXPECT_NE(source->GetNode(), clone->GetNode());
    EXPECT_NE(0u, clone->GetCollisionId());
    EXPECT_NE(source->GetCollisionId(), clone->GetCollisionId());
    EXPECT_NE(0, clone->GetPhysicsId());
    EXPECT_NE(source->GetPhysicsId(), clone->GetPhysicsId());
    EXPECT_EQ(clone.Get(), clone->GetCollisionObject()->GetOwner());
    EXPECT_EQ("master", std::string(clone->GetName().c_str()));
    // The clone keeps the name, pose, age and lifetime, but it is in no layer and carries no
    // riders.
    ExpectNear(source->GetPosition(), clone->GetPosition(), "position");
    EXPECT_EQ(source->GetRotationAngle(), clone->GetRotationAngle());
    EXPECT_EQ(source->GetAge(), clone->GetAge());
    EXPECT_EQ(5.0f, clone->GetLifeTime());
    EXPECT_EQ(nullptr, clone->GetLayer());
    EXPECT_EQ(0, clone->GetMountsCount());
    // Two dynamic objects and two bodies: the source's and the clone's.
    EXPECT_EQ(2, DynamicObjectsInLayer());
    EXPECT_EQ(2, Bodies());
    // Dropping the clone takes its registrations with it.
    clone->ReleaseObject();
    EXPECT_EQ(1, DynamicObjectsInLayer());
    EXPECT_EQ(1, Bodies());
    // The rider was never put in a layer, so the test deletes it itself.
    delete rider;
}

TEST_F(GameObjects, ACloneStartsInPlayButKeepsADestroyRequest)
{
    StartOneLayer();
    // A released source: its clone must still be able to enter a layer and
    // must free its own registrations when it goes.
    Core::Pointer<GameObject> gone(new GameObject());
    gone->AddCollision(Circle(), TheLayer()->GetCollisionLayerId());
    Core::Pointer<GameObject> source(new GameObject());
    source->AddCollision(Circle(), TheLayer()->GetCollisionLayerId());
    Core::Pointer<GameObject> fromReleased;
    {
        // copySource is released straight away. Cloning it again checks that a released object can
        // still be copied.
        Core::Pointer<GameObject> copySource(static_cast<GameObject*>(source->Clone()));
        copySource->ReleaseObject();
        // A released object has no registrations left to copy; give it one again.
        fromReleased = static_cast<GameObject*>(copySource->Clone());
    }
    // The copy of a released object starts live, and a layer accepts it.
    EXPECT_FALSE(fromReleased->IsDestroyed());
    TheLayer()->AddGameObject(fromReleased.Get());
    EXPECT_EQ(TheLayer(), fromReleased->GetLayer());

    Probe* doomed = new Probe("doomed");
    TheLayer()->AddGameObject(doomed);
    Frame();
    // Inside a layer, Destroy only records a request until the next frame. The clone must carry
    // that request without being destroyed itself.
    doomed->Destroy();
    Core::Pointer<GameObject> copy(static_cast<GameObject*>(doomed->Clone()));
    EXPECT_TRUE(copy->IsDestroyRequested());
    EXPECT_FALSE(copy->IsDestroyed());
}

// Scripted objects that manage one another, cloned from object 0. Each
// object is copied once: an entry that leads back to an object whose copy
// is still taking its own entries is left out (no copies own each other in
// a ring), and one whose copy is complete is linked to that copy.
TEST_F(GameObjects, AClonedGraphOfManagedObjectsCopiesEachObjectOnce)
{
    struct GraphCase {
        const char* name;
        int objects;
        // (owner, managed) in the order they were added; object j is
        // managed under the name "o<j>".
        std::vector<std::pair<int, int>> edges;
        // Per object, what the copy's entries hold, in order: the object
        // whose copy it is, or -1 when it is left out.
        std::vector<std::vector<int>> copies;
    };
    // For example, in "a ring of three met twice", copying 0 follows o1 to copy 1, which copies 2.
    // Copy 2's entry back to 0 is left out, because 0 is still being copied. Then 0's entry o2
    // links to the finished copy of 2. In the diamond, 3 is copied through 1, and 2's entry links
    // to that same copy.
    const GraphCase cases[] = {
        {"itself", 1, {{0, 0}}, {{-1}}},
        {"a pair", 2, {{0, 1}, {1, 0}}, {{1}, {-1}}},
        {"a ring of three", 3, {{0, 1}, {1, 2}, {2, 0}}, {{1}, {2}, {-1}}},
        {"a ring of three met twice", 3, {{0, 1}, {0, 2}, {1, 2}, {2, 0}}, {{1, 2}, {2}, {-1}}},
        {"a diamond", 4, {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, {{1, 2}, {3}, {3}, {}}},
    };
    StartOneLayer();
    FakeScriptHost host;
    for (const GraphCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Core::Pointer<GameObject>> sources;
        for (int i = 0; i < c.objects; ++i) {
            sources.emplace_back(new GameObject());
            // Every object runs a script, so the host stores each object's managed entries under
            // that script. This lets the test find the copies.
            sources.back()->SetScriptEnabled(true);
            sources.back()->RunScript(false);
        }
        for (const std::pair<int, int>& edge : c.edges)
            sources[edge.first]->AddManagedObject(sources[edge.second].Get(), ("o" + std::to_string(edge.second)).c_str());
        // The identifier counter must rise once for each object in the graph: each object is
        // copied once.
        const int idsBefore = GameObject::GetIdCounter();
        Core::Pointer<GameObject> clone(static_cast<GameObject*>(sources[0]->Clone()));
        EXPECT_EQ(GameObject::GetIdCounter() - idsBefore, c.objects) << "one copy per object";

        // Follow the copies through what each copy's script was given.
        std::vector<GameObject*> copyOf(c.objects, nullptr);
        copyOf[0] = clone.Get();
        std::vector<std::uint64_t> serials;
        // Objects are visited in index order. The copy of each object is learned from an earlier
        // copy's entries before its turn comes, which the ASSERT checks.
        for (int i = 0; i < c.objects; ++i) {
            GameObject* copy = copyOf[i];
            ASSERT_NE(copy, nullptr) << "object " << i;
            // Records the registry serial now so the test can later check whether this copy was
            // freed.
            serials.push_back(Core::ScriptObjectRegistry::Note(copy));
            EXPECT_EQ(copy->GetManagedObjectsCount(), static_cast<int>(c.copies[i].size())) << "object " << i;
            const std::map<std::string, Core::Object*>& given = host.stored[copy->GetScript()];
            for (int j : c.copies[i]) {
                if (j < 0)
                    continue;
                const auto found = given.find("o" + std::to_string(j));
                ASSERT_NE(found, given.end()) << "object " << i << " entry o" << j;
                GameObject* entry = dynamic_cast<GameObject*>(found->second);
                EXPECT_NE(entry, sources[j].Get());
                // A copy reached through a second entry must be the same pointer found the first
                // time.
                if (copyOf[j]) {
                    EXPECT_EQ(entry, copyOf[j]) << "linked, not copied again";
                }
                copyOf[j] = entry;
            }
            // Entries left out give the script nothing under their names.
            EXPECT_EQ(given.size(), static_cast<std::size_t>(std::count_if(c.copies[i].begin(), c.copies[i].end(),
                                                                           [](int j) { return j >= 0; })));
        }
        // The copies own one another without a ring: dropping the clone
        // deletes every one of them.
        clone = nullptr;
        // Once the clone's last reference is gone, every copy in the graph must be freed. A ring
        // of ownership would keep them alive.
        for (int i = 0; i < c.objects; ++i)
            EXPECT_FALSE(Core::ScriptObjectRegistry::IsAlive(copyOf[i], serials[i])) << "object " << i;
        // The sources are released so the next case starts with no leftover objects.
        for (Core::Pointer<GameObject>& source : sources)
            source->ReleaseObject();
    }
}

TEST_F(GameObjects, ClonedCollisionObjectStartsAtRestWhereTheCloneIs)
{
    StartOneLayer();
    Core::Pointer<GameObject> source(new GameObject());
    source->AddCollision(Circle(), TheLayer()->GetCollisionLayerId());
    TheLayer()->AddGameObject(source.Get());
    Frame();
    // The source moves after it has been registered for a frame. The clone must place its
    // collision object at the new spot, with its old position equal to its current one, so it has
    // no sweep from a previous place.
    source->SetPosition(500.0f, 0.0f);
    Core::Pointer<GameObject> clone(static_cast<GameObject*>(source->Clone()));
    Collision2D::DynamicObject* copy = clone->GetCollisionObject();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(copy->position.x, copy->oldPosition.x);
    EXPECT_EQ(copy->position.y, copy->oldPosition.y);
}

TEST_F(GameObjects, DestroyRunsItsHookOnceEvenWhenTheHookDestroysAgain)
{
    StartOneLayer();
    FakeScriptHost host;
    Probe* object = new Probe("scripted");
    object->SetScriptEnabled(true);
    object->RunScript(true);
    TheLayer()->AddGameObject(object);
    Frame();
    // The host runs this reaction inside the Destroy hook, so the hook itself calls Destroy again.
    // It must not run a second time.
    host.reactions["Destroy"] = [object] { object->Destroy(); };
    object->Destroy();
    object->Destroy();
    EXPECT_EQ(1, host.Count("Destroy"));
    EXPECT_TRUE(object->IsDestroyRequested());
    Frame();
    // After the next frame the object is gone, and the host has released its script once.
    EXPECT_EQ(1, host.destroyed) << "the script goes with the object";
    host.reactions.clear();

    // Out of any layer Destroy only sets the flag and runs the hook.
    Core::Pointer<GameObject> loose(new GameObject());
    loose->SetScriptEnabled(true);
    loose->RunScript(false);
    loose->Destroy();
    EXPECT_TRUE(loose->IsDestroyRequested());
    EXPECT_FALSE(loose->IsDestroyed());
    // The count is 2 because the host counts hooks across both objects in this test.
    EXPECT_EQ(2, host.Count("Destroy"));
}

TEST_F(GameObjects, ScriptHooksRunOnlyWhenEnabledPresentAndNotWaiting)
{
    StartOneLayer();
    FakeScriptHost host;
    Core::Pointer<GameObject> object(new GameObject());
    // Neither update may reach the host: first the script is disabled, then no script file has
    // been set.
    object->Update(0.1f);
    object->SetScriptEnabled(true);
    object->Update(0.1f);
    EXPECT_EQ(0, host.Count("Update")) << "no script yet";
    object->SetScriptFile("thing.lua");
    object->RunScript(true);
    EXPECT_TRUE(object->IsScriptStarted());
    EXPECT_EQ(1, host.Count("Constructor"));
    ASSERT_EQ(1u, host.files.size());
    // The host is given a path that the object builds from the script name under
    // Resources\Scripts.
    EXPECT_NE(std::string::npos, host.files[0].find("\\Resources\\Scripts\\thing.lua"));
    object->Update(0.1f);
    EXPECT_EQ(1, host.Count("Update"));
    // While the host is waiting, Update and OnStart are both held back.
    host.waiting = true;
    object->Update(0.1f);
    object->OnStart();
    EXPECT_EQ(1, host.Count("Update"));
    EXPECT_EQ(0, host.Count("OnStart"));
    host.waiting = false;
    object->SetScriptEnabled(false);
    // With scripting disabled, OnStart is not passed on either.
    object->OnStart();
    EXPECT_EQ(0, host.Count("OnStart"));
}

TEST_F(GameObjects, LifeTimeExpiresOnlyWhenTheAgeIsStrictlyGreater)
{
    StartOneLayer();
    Probe* object = new Probe("timed");
    object->SetLifeTime(2.0f);
    TheLayer()->AddGameObject(object);
    const std::string n = std::to_string(object->GetID());
    // With a lifetime of 2 and steps of 0.5, the age after four updates is 2.0, which is not
    // greater than 2, so the behaviour runs all four times.
    for (int i = 0; i < 4; ++i)
        game->Update(0.5f);
    EXPECT_EQ(4, Log().Count("update " + n));
    EXPECT_FALSE(object->IsDestroyRequested());
    // The fifth update makes the age 2.5. The object is marked for destruction before its
    // behaviour runs, so no fifth log entry appears.
    game->Update(0.5f);
    EXPECT_EQ(4, Log().Count("update " + n)) << "the fifth update destroys before the behaviour";
    EXPECT_TRUE(object->IsDestroyRequested());

    Core::Pointer<GameObject> forever(new GameObject());
    // A negative lifetime stops the age from advancing and never expires.
    forever->SetLifeTime(-1.0f);
    forever->Update(10.0f);
    EXPECT_EQ(0.0f, forever->GetAge());
    EXPECT_FALSE(forever->IsDestroyRequested());
}

TEST_F(GameObjects, MountedObjectsTurnAndMoveWithTheirSupport)
{
    StartOneLayer();
    Core::Pointer<GameObject> support(new GameObject()), rider(new GameObject()), second(new GameObject());
    rider->SetPosition(10.0f, 0.0f);
    second->SetPosition(20.0f, 0.0f);
    EXPECT_TRUE(support->Mount(rider.Get()));
    EXPECT_TRUE(rider->Mount(second.Get()));
    // Turning the support 90° about its position moves the rider from (10,0) to (0,10) and turns
    // it to 90°. The rider's own rider at (20,0) turns about the same point to (0,20).
    support->SetRotationAngle(90.0f);
    ExpectNear(Math::Point2D(0.0f, 10.0f), rider->GetPosition(), "turned about the support");
    EXPECT_FLOAT_EQ(90.0f, rider->GetRotationAngle());
    ExpectNear(Math::Point2D(0.0f, 20.0f), second->GetPosition(), "a chain turns about the first support");
    // Moving the support to (5,5) shifts the whole chain by that amount.
    support->SetPosition(5.0f, 5.0f);
    ExpectNear(Math::Point2D(5.0f, 15.0f), rider->GetPosition(), "moved with the support");
    ExpectNear(Math::Point2D(5.0f, 25.0f), second->GetPosition(), "the chain moves too");
}

TEST_F(GameObjects, EachPoseSetterGivesTheCollisionPoseItNamesAndCarriesItsRiders)
{
    StartOneLayer();
    // From an object at the origin, unturned, with a rider at (10, 0).
    const struct Row {
        const char* what;
        void (*set)(GameObject&);
        Math::Point2D position, oldPosition;
        float orientation, oldOrientation;
        Math::Point2D rider;
    } rows[] = {
        {"SetPosition", [](GameObject& o) { o.SetPosition(7, 8); }, {7, 8}, {0, 0}, 0, 0, {17, 8}},
        {"SetOldPosition", [](GameObject& o) { o.SetOldPosition(7, 8); }, {0, 0}, {7, 8}, 0, 0, {17, 8}},
        {"SetRotationAngle", [](GameObject& o) { o.SetRotationAngle(90); }, {0, 0}, {0, 0}, 90, 0, {0, 10}},
        {"SetOldRotationAngle", [](GameObject& o) { o.SetOldRotationAngle(90); }, {0, 0}, {0, 0}, 0, 90, {0, 10}},
    };
    for (const Row& row : rows) {
        Core::Pointer<GameObject> object(new GameObject()), rider(new GameObject());
        ASSERT_NE(0u, object->AddCollision(Circle(), TheLayer()->GetCollisionLayerId()));
        rider->SetPosition(10.0f, 0.0f);
        ASSERT_TRUE(object->Mount(rider.Get()));
        const Collision2D::DynamicObject* shape = object->GetCollisionObject();
        // Shape positions are checked as position plus center, the point where the collision
        // circle sits.
        ExpectNear(Math::Point2D(0, 0), shape->oldPosition + shape->center, "registered at the origin");
        ASSERT_EQ(0.0f, shape->oldOrientation);

        row.set(*object);

        ExpectNear(row.position, shape->position + shape->center, row.what);
        ExpectNear(row.oldPosition, shape->oldPosition + shape->center, row.what);
        EXPECT_FLOAT_EQ(row.orientation, shape->orientation) << row.what;
        EXPECT_FLOAT_EQ(row.oldOrientation, shape->oldOrientation) << row.what;
        ExpectNear(row.rider, rider->GetPosition(), row.what);
        // The registration is dropped so the next row starts with one dynamic object again.
        object->RemoveCollision();
    }
}

TEST_F(GameObjects, MountRefusesSelfDuplicatesAndCyclesAndLeavesTheOldSupport)
{
    StartOneLayer();
    Core::Pointer<GameObject> a(new GameObject()), b(new GameObject()), c(new GameObject());
    // Mount refuses the object itself, an object already mounted here, and any object whose
    // mounting would close a chain back on itself.
    EXPECT_FALSE(a->Mount(a.Get()));
    EXPECT_EQ(0, a->GetMountsCount());
    EXPECT_TRUE(a->Mount(b.Get()));
    EXPECT_FALSE(a->Mount(b.Get())) << "already mounted here";
    EXPECT_EQ(1, a->GetMountsCount());
    EXPECT_TRUE(b->Mount(c.Get()));
    EXPECT_FALSE(c->Mount(a.Get())) << "would close a cycle";
    EXPECT_FALSE(b->Mount(a.Get())) << "would close a cycle";
    // Moving to a new support leaves the old one's list.
    EXPECT_TRUE(a->Mount(c.Get()));
    EXPECT_EQ(0, b->GetMountsCount());
    EXPECT_EQ(a.Get(), c->GetMountSupport());
    // a now carries both b and c. Moving a from the origin to (1,1) carries c to (1,1).
    a->SetPosition(1.0f, 1.0f); // no stale rider, no endless recursion
    ExpectNear(Math::Point2D(1.0f, 1.0f), c->GetPosition(), "rides the new support");
    // UnMount of an object not mounted here changes nothing.
    b->UnMount(c.Get());
    EXPECT_EQ(a.Get(), c->GetMountSupport());
}

TEST_F(GameObjects, ReleasingASupportLeavesItsRidersInPlace)
{
    StartOneLayer();
    Core::Pointer<GameObject> support(new GameObject()), rider(new GameObject()), top(new GameObject());
    rider->SetPosition(3.0f, 4.0f);
    support->Mount(rider.Get());
    top->Mount(support.Get());
    // Releasing the support removes it from top and frees its rider, and the rider keeps its
    // position.
    support->ReleaseObject();
    EXPECT_FALSE(rider->IsMounted());
    EXPECT_EQ(0, top->GetMountsCount());
    ExpectNear(Math::Point2D(3.0f, 4.0f), rider->GetPosition(), "stays where it was");
}

TEST_F(GameObjects, DirectionAndTheNodeMatrix)
{
    StartOneLayer();
    Core::Pointer<GameObject> object(new GameObject());
    struct Row {
        float x, y, rotation;
    };
    // The direction vector becomes an angle in degrees: (0,1) gives 90 and (−1,0) gives 180. The
    // zero vector gives 0.
    const Row rows[] = {{0.0f, 1.0f, 90.0f}, {-1.0f, 0.0f, 180.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        object->SetDirection(row.x, row.y);
        EXPECT_NEAR(row.rotation, object->GetRotationAngle(), 1e-4f) << row.x << "," << row.y;
    }
    object->SetRotationAngle(0.0f);
    object->SetDirectionX(0.0f);
    EXPECT_EQ(0.0f, object->GetRotationAngle());

    object->SetScale(2.0f, 1.0f);
    object->SetRotationAngle(90.0f);
    object->SetZOrder(0.5f);
    const Math::Matrix4 before = object->GetNode()->GetLocalMatrix();
    // SetZOrder alone does not write the depth into the node matrix. The depth shows only after
    // the later SetPosition.
    EXPECT_EQ(0.0f, before.m[14]) << "the depth waits for the transform pass";
    object->SetPosition(10.0f, 0.0f);
    // The order is translation times rotation times scale, so the scale is applied first, then the
    // 90° turn, then the move to (10,0) at depth 0.5.
    const Math::Matrix4 expected = Math::Matrix4::Translation(10.0f, 0.0f, 0.5f) * Math::Matrix4::RotationZ(90.0f) *
                                   Math::Matrix4::Scale(2.0f, 1.0f, 1.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], object->GetNode()->GetLocalMatrix().m[i], 1e-5f) << i;

    object->SetVisible(false);
    EXPECT_FALSE(object->GetVisible());
}

// The node matrix is kept from one pose to the next; a change of any one
// value, and a return to an earlier pose, must still give the matrix that an
// object made at that pose has.
TEST_F(GameObjects, EachPoseChangeGivesTheMatrixOfAnObjectMadeThere)
{
    StartOneLayer();
    struct Pose {
        float x, y, cx, cy, z, rotation, sx, sy;
    };
    // Sets every pose value and then rebuilds the transform, so the kept object and a fresh object
    // go through the same calls.
    const auto apply = [](GameObject& object, const Pose& pose) {
        object.SetPosition(pose.x, pose.y);
        object.SetCenter(pose.cx, pose.cy);
        object.SetZOrder(pose.z);
        object.SetRotationAngle(pose.rotation);
        object.SetScale(pose.sx, pose.sy);
        object.UpdateTransform();
    };
    const struct Row {
        const char* what;
        Pose pose;
    } rows[] = {
        {"start", {0, 0, 0, 0, 0, 0, 1, 1}},
        {"position", {12, -7, 0, 0, 0, 0, 1, 1}},
        {"centre", {12, -7, 3, 4, 0, 0, 1, 1}},
        {"depth", {12, -7, 3, 4, 0.25f, 0, 1, 1}},
        {"rotation", {12, -7, 3, 4, 0.25f, 30, 1, 1}},
        {"move alone", {-40, 9, 3, 4, 0.25f, 30, 1, 1}},
        {"scale x", {-40, 9, 3, 4, 0.25f, 30, 2, 1}},
        {"scale y", {-40, 9, 3, 4, 0.25f, 30, 2, -0.5f}},
        {"centre y alone", {-40, 9, 3, -6, 0.25f, 30, 2, -0.5f}},
        {"rotation back", {-40, 9, 3, -6, 0.25f, 0, 2, -0.5f}},
        {"negative zero", {-0.0f, 9, 3, -6, 0.25f, -0.0f, 2, -0.5f}},
        {"start again", {0, 0, 0, 0, 0, 0, 1, 1}},
    };
    Core::Pointer<GameObject> kept(new GameObject());
    for (const Row& row : rows) {
        apply(*kept, row.pose);
        Core::Pointer<GameObject> fresh(new GameObject());
        apply(*fresh, row.pose);
        const Math::Matrix4 a = kept->GetNode()->GetLocalMatrix();
        const Math::Matrix4 b = fresh->GetNode()->GetLocalMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(b.m[i], a.m[i]) << row.what << ", element " << i;
    }
}

TEST_F(GameObjects, CollisionRegistrations)
{
    StartOneLayer();
    Core::Pointer<GameObject> object(new GameObject());
    const uint8_t layer = TheLayer()->GetCollisionLayerId();
    // Registers into the fixture's layer. A result of 0 would mean the registration failed.
    const Collision2D::CollisionId first = object->AddCollision(Circle(), layer);
    EXPECT_NE(0u, first);
    // A second registration replaces the first instead of leaving it behind.
    const Collision2D::CollisionId second = object->AddCollision(Circle(), layer);
    EXPECT_NE(0u, second);
    EXPECT_EQ(1, DynamicObjectsInLayer());
    // If the engine gave the same identifier again, id 0 is looked up instead, and it must also
    // find nothing.
    EXPECT_EQ(nullptr, game->GetCollisionEngine()->GetCollisionObject(first == second ? 0 : first));
    EXPECT_EQ(object.Get(), object->GetCollisionObject()->GetOwner());
    EXPECT_EQ(nullptr, object->GetTileMapCollisionObject());
    // Removing the collision clears the identifier, the dynamic object and the collision results.
    object->RemoveCollision();
    EXPECT_EQ(0u, object->GetCollisionId());
    EXPECT_EQ(0, DynamicObjectsInLayer());
    EXPECT_TRUE(object->GetCollisionResults().IsEmpty());
    EXPECT_FALSE(object->ObjectInCollision());
    EXPECT_EQ(nullptr, object->GetCollisionObject());
}

TEST_F(GameObjects, PhysicsRegistrationsAndSpeed)
{
    StartOneLayer();
    Core::Pointer<GameObject> object(new GameObject());
    // With no body yet, removing one and reading its velocity both report failure.
    EXPECT_FALSE(object->RemovePhysicalProperties());
    Math::Vector2D v;
    EXPECT_FALSE(object->GetVelocity(v));
    const Physics2D::MassProperties mass(1.0f, 1.0f, Math::Point2D(0, 0));
    EXPECT_TRUE(object->AddPhysicalProperties(mass, 0));
    const int32_t id = object->GetPhysicsId();
    // A second AddPhysicalProperties fails and keeps the first body.
    EXPECT_FALSE(object->AddPhysicalProperties(mass, 1));
    EXPECT_EQ(id, object->GetPhysicsId());
    EXPECT_TRUE(object->SetVelocity(Math::Vector2D(0.0f, 2.0f)));
    // SetSpeed keeps the direction and changes the length, so (0,2) becomes (0,3).
    // SetVelocityDirection then keeps speed 3 and points it along −x, giving (−3,0).
    EXPECT_TRUE(object->SetSpeed(3.0f));
    ASSERT_TRUE(object->GetVelocity(v));
    EXPECT_NEAR(0.0f, v.x, 1e-5f);
    EXPECT_NEAR(3.0f, v.y, 1e-5f);
    EXPECT_TRUE(object->SetVelocityDirection(Math::Vector2D(-5.0f, 0.0f)));
    ASSERT_TRUE(object->GetVelocity(v));
    EXPECT_NEAR(-3.0f, v.x, 1e-5f);
    EXPECT_TRUE(object->RemovePhysicalProperties());
    EXPECT_EQ(0, object->GetPhysicsId());
    EXPECT_EQ(0, Bodies());
}

TEST_F(GameObjects, BodiesMoveTheirObjectsAndCollidingCirclesSeeEachOther)
{
    factory->builders[0] = [](TestLevel& level) {
        Layer* layer = new Layer(0.0f);
        level.AddLayer(layer);
    };
    StartGame();
    FirstFrame();
    // The layer is given a collision grid before any objects are added to it.
    game->GetCollisionEngine()->SetLayerGrid(TheLayer()->GetCollisionLayerId(), Math::Point2D(0, 0), 400, 400, 100);
    const Physics2D::MassProperties mass(1.0f, 1.0f, Math::Point2D(0, 0));
    Probe* left = new Probe("left");
    Probe* right = new Probe("right");
    left->SetPosition(100.0f, 100.0f);
    right->SetPosition(160.0f, 100.0f);
    for (Probe* p : {left, right}) {
        p->AddCollision(Circle(), TheLayer()->GetCollisionLayerId());
        p->AddPhysicalProperties(mass, 0);
        TheLayer()->AddGameObject(p);
    }
    // The circles have radius 10, with centres 60 apart, so they touch once the 40-unit gap closes
    // at a combined 120 units per second. The loop gives this up to 60 frames.
    left->SetVelocity(Math::Vector2D(60.0f, 0.0f));
    right->SetVelocity(Math::Vector2D(-60.0f, 0.0f));
    bool touched = false;
    for (int frame = 0; frame < 60 && !touched; ++frame) {
        Frame();
        touched = left->GetCollisionResults().IsCollidedWithSprite("right", true);
    }
    ASSERT_TRUE(touched);
    EXPECT_GT(left->GetPositionX(), 100.0f) << "the body moved its owner";
    EXPECT_EQ(right, left->GetCollisionResults().GetCollidedSprite(0, true));
    EXPECT_TRUE(left->ObjectInCollision());
    // The test game counts how many times it was asked about a contact.
    EXPECT_GT(game->contactQuestions, 0) << "contacts were built from the results";
    // Renamed objects are no longer matched under their old name.
    right->SetName("dead");
    EXPECT_FALSE(left->GetCollisionResults().IsCollidedWithSprite("right", true));
    EXPECT_TRUE(left->GetCollisionResults().IsCollidedWithSprite("dead", true));
}

TEST_F(GameObjects, ContactFilterDecidesWhichContactsExistAndOnWhichBodies)
{
    factory->builders[0] = [](TestLevel& level) { level.AddLayer(new Layer(0.0f)); };
    StartGame();
    FirstFrame();
    game->GetCollisionEngine()->SetLayerGrid(TheLayer()->GetCollisionLayerId(), Math::Point2D(0, 0), 400, 400, 100);
    const Physics2D::MassProperties mass(1.0f, 1.0f, Math::Point2D(0, 0));
    Probe* a = new Probe("a");
    Probe* b = new Probe("b");
    a->SetPosition(100.0f, 100.0f);
    b->SetPosition(125.0f, 100.0f);
    for (Probe* p : {a, b}) {
        p->AddCollision(Circle(), TheLayer()->GetCollisionLayerId());
        p->AddPhysicalProperties(mass, 0);
        TheLayer()->AddGameObject(p);
    }
    struct Case {
        const char* what;
        std::function<bool(GameObject*, GameObject*, float&, float&)> filter;
        bool expectContacts;
        bool expectOneWay;
    };
    // Returning false refuses every contact. With no filter set, contacts are built. The one-way
    // filter sets the flag only when a is the first object and still accepts the contact.
    const Case cases[] = {
        {"refused", [](GameObject*, GameObject*, float&, float&) { return false; }, false, false},
        {"accepted", nullptr, true, false},
        {"one-way for a against b",
         [a](GameObject* sprite, GameObject*, float&, float&) {
             Quillworks::Game::SetOneWayCollision(sprite == a);
             return true;
         },
         true, true},
    };
    for (const Case& c : cases) {
        game->contactFilter = c.filter;
        game->contactQuestions = 0;
        // Pushed towards each other until the collision pass reports them.
        a->SetPosition(100.0f, 100.0f);
        b->SetPosition(125.0f, 100.0f);
        for (int frame = 0; frame < 30 && game->contactQuestions == 0; ++frame) {
            a->SetVelocity(Math::Vector2D(60.0f, 0.0f));
            b->SetVelocity(Math::Vector2D(-60.0f, 0.0f));
            Frame();
        }
        EXPECT_GT(game->contactQuestions, 0) << c.what;
        const auto& contacts = game->GetPhysicsEngine()->GetContacts();
        EXPECT_EQ(c.expectContacts, !contacts.empty()) << c.what;
        bool anyOneWay = false;
        // A one-way contact shows up as one whose second body is a static body, not the other
        // object's body.
        for (const auto& contact : contacts)
            anyOneWay = anyOneWay || contact->GetBody2() == game->GetPhysicsEngine()->GetStaticBody() ||
                        contact->GetBody2() == game->GetPhysicsEngine()->GetOwnStaticBody();
        if (c.expectContacts) {
            EXPECT_EQ(c.expectOneWay, anyOneWay) << c.what;
        }
    }
}
