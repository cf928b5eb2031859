/*
 * Tests the engine's scene-node types: class lookup by name, default bounding boxes, group trees
 * and their parent links, cloning, world matrices and world boxes, visibility, a save and load
 * round trip, bounding-volume merging and copying, controller attachment, and viewport rectangles.
 * Each test builds a small tree of Group, TransformationGroup and Node held by Pointer. Tests that
 * read world matrices or merged world boxes call Update on the root first.
 */
#include <gtest/gtest.h>

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "engine/Engine_BoundingVolume.h"
#include "engine/Engine_Group.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"

#include <limits>

namespace {

using Core::Pointer;
using Engine::Group;
using Engine::Node;
using Engine::TransformationGroup;

// Sets the name, then hands the raw node to a Pointer, so a freshly made node can be named and
// passed to AddChild in one expression.
Pointer<Node> Named(Node* node, const char* name)
{
    node->SetName(name);
    return Pointer<Node>(node);
}

TEST(ClassRegistry, EverySaveableEngineClassIsFoundByName)
{
    // For each name, the registry must find it, and CreateObject must build an object reporting
    // the same class name, so a name registered with the wrong factory also fails.
    const char* names[] = {"Engine::Node",   "Engine::Group",           "Engine::TransformationGroup",
                           "Engine::Sprite", "Engine::SpriteAnimation", "Engine::Text"};
    for (const char* name : names) {
        // The ASSERT ends the test at the first missing name, and the streamed name tells which
        // one it was.
        ASSERT_NE(Core::ClassRegistry::Find(name), nullptr) << name;
        Pointer<Core::Object> made(Core::CreateObject(name));
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(made->GetClassName(), name);
    }
}

TEST(Node, FreshNodeBoxIsACubeOfHalfSizeFive)
{
    Pointer<Node> node(new Node());
    // No Update has run, so this is the box a node has from construction.
    const Math::BoundingBox& box = node->GetBoundingVolume().GetWorldBox();
    // The ±1e9 sentinels are replaced by the first corner, so the loop yields the per-axis minimum
    // and maximum over all corners.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (const Math::Vector3D& c : box.corners) {
        const float v[3] = {c.x, c.y, c.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v[i]);
            hi[i] = std::max(hi[i], v[i]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lo[i], -5.0f);
        EXPECT_EQ(hi[i], 5.0f);
    }
    // 36 indices are 6 faces × 2 triangles × 3 indices, a closed cube for the debug mesh.
    EXPECT_EQ(node->GetBoundingVolume().GetDebugMesh()->GetIndices().size(), 36u);
}

TEST(Group, FindByNameSearchesItselfThenEachChildDepthFirst)
{
    Pointer<Group> root(new Group());
    Pointer<Group> first(new Group());
    Pointer<Group> second(new Group());
    Pointer<Node> deep = Named(new Node(), "target");
    Pointer<Node> shallow = Named(new Node(), "target");
    first->AddChild(deep);
    root->AddChild(first);
    root->AddChild(second);
    // Tree: root → first → deep and root → second → shallow, with both leaves named "target" at
    // the same depth.
    second->AddChild(shallow);

    // Depth-first order descends fully into first before reaching second, so deep is returned
    // rather than shallow.
    EXPECT_EQ(root->FindByName("target"), deep.Get()) << "the first child's subtree comes first";
    root->SetName("target");
    // The group tests its own name before looking at any child.
    EXPECT_EQ(root->FindByName("target"), root.Get()) << "the group's own name wins";
    // An unmatched name yields a null pointer.
    EXPECT_FALSE(root->FindByName("nobody"));
}

TEST(Group, RemovedAndClearedChildrenForgetTheirParent)
{
    Pointer<Group> group(new Group());
    Pointer<Node> a(new Node());
    Pointer<Node> b(new Node());
    group->AddChild(a);
    group->AddChild(b);
    EXPECT_EQ(a->GetParent(), group.Get());

    group->RemoveChild(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    // a is no longer a child, so this second removal and the null AddChild after it must leave
    // only b.
    group->RemoveChild(a);
    group->AddChild(Pointer<Node>());
    EXPECT_EQ(group->GetChildCount(), 1u) << "removing twice or adding null changes nothing";

    group->RemoveAllChildren();
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(group->GetChildCount(), 0u);

    // A child that outlives its group does not keep pointing at it.
    Pointer<Node> survivor(new Node());
    {
        // The group is destroyed at the end of this scope while survivor still has another owner,
        // so the child's parent link must be cleared rather than left dangling.
        Pointer<Group> shortLived(new Group());
        shortLived->AddChild(survivor);
    }
    EXPECT_EQ(survivor->GetParent(), nullptr);
}

TEST(Group, ClonesOwnTheirCopiedChildrenAndStartWithoutParent)
{
    Pointer<Group> parent(new Group());
    Pointer<TransformationGroup> source(new TransformationGroup());
    source->SetLocalMatrix(Math::Matrix4::Translation(3.0f, 0.0f, 0.0f));
    source->AddChild(Named(new Node(), "leaf"));
    parent->AddChild(source);

    // Clone returns a base-class pointer; the cast holds because the source is a
    // TransformationGroup.
    Pointer<TransformationGroup> copy(static_cast<TransformationGroup*>(source->Clone()));
    // The source sits under parent, but the copy is not attached anywhere.
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetLocalMatrix(), source->GetLocalMatrix());
    ASSERT_EQ(copy->GetChildCount(), 1u);
    EXPECT_NE(copy->GetChild(0).Get(), source->GetChild(0).Get());
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.Get());
    EXPECT_EQ(copy->GetChild(0)->GetName(), Core::String("leaf"));
    // The bounding volume is copied with its own debug mesh, not one shared with the source.
    EXPECT_NE(copy->GetBoundingVolume().GetDebugMesh().Get(), source->GetBoundingVolume().GetDebugMesh().Get());
}

// Parent translation 5 times child translation 10 gives a world translation of 15 along x.
TEST(TransformationGroup, WorldMatrixIsParentTimesLocal)
{
    Pointer<Group> root(new Group());
    Pointer<TransformationGroup> parent(new TransformationGroup());
    Pointer<TransformationGroup> child(new TransformationGroup());
    parent->SetLocalMatrix(Math::Matrix4::Translation(5.0f, 0.0f, 0.0f));
    child->SetLocalMatrix(Math::Matrix4::Translation(10.0f, 0.0f, 0.0f));
    root->AddChild(parent);
    parent->AddChild(child);
    // The root's update walks the tree and stores each node's world matrix, which both getters
    // below must then report.
    root->Update(0.0f);

    EXPECT_EQ(child->GetStoredWorldMatrix(), Math::Matrix4::Translation(15.0f, 0.0f, 0.0f));
    EXPECT_EQ(child->GetWorldMatrix(), Math::Matrix4::Translation(15.0f, 0.0f, 0.0f));
}

// group stays at the origin with the default cube (x −5..5); moved adds a cube at x 95..105, so
// the union must reach −5..105.
TEST(Group, WorldBoxEnclosesDescendantsThatMergeUpwards)
{
    Pointer<Group> root(new Group());
    Pointer<TransformationGroup> group(new TransformationGroup());
    Pointer<TransformationGroup> moved(new TransformationGroup());
    moved->SetLocalMatrix(Math::Matrix4::Translation(100.0f, 0.0f, 0.0f));
    root->AddChild(group);
    group->AddChild(moved);
    root->Update(0.0f);

    float maxX = -1e9f, minX = 1e9f;
    for (const Math::Vector3D& c : group->GetBoundingVolume().GetWorldBox().corners) {
        maxX = std::max(maxX, c.x);
        minX = std::min(minX, c.x);
    }
    EXPECT_EQ(minX, -5.0f);
    EXPECT_EQ(maxX, 105.0f);
}

TEST(Group, VisibilityReachesDescendantsOnlyWhenRecursive)
{
    Pointer<Group> group(new Group());
    Pointer<TransformationGroup> inner(new TransformationGroup());
    Pointer<Node> leaf(new Node());
    group->AddChild(inner);
    inner->AddChild(leaf);

    // The second argument selects recursion; false hides only the group itself.
    group->SetVisible(false, false);
    EXPECT_FALSE(group->IsVisible());
    EXPECT_TRUE(leaf->IsVisible());
    // With recursion the change passes through inner down to its leaf.
    group->SetVisible(false, true);
    EXPECT_FALSE(inner->IsVisible());
    EXPECT_FALSE(leaf->IsVisible());
}

TEST(Group, SavedTreeLoadsWithItsParentLinks)
{
    Pointer<Group> root(new Group());
    root->SetName("root");
    Pointer<TransformationGroup> child(new TransformationGroup());
    child->SetName("child");
    child->SetLocalMatrix(Math::Matrix4::Translation(1.0f, 2.0f, 3.0f));
    // Only child is hidden, so the loaded flag must come from child's own saved state.
    child->SetVisible(false, false);
    root->AddChild(child);
    root->AddChild(Named(new Node(), "leaf"));

    Core::MemoryFile file;
    // The whole tree is written as one object and read back from the same MemoryFile.
    file.WriteObject(root.Get());
    Pointer<Group> loaded(file.ReadObjectAs<Group>());
    ASSERT_TRUE(loaded);
    // Failed is checked after the read, so any error raised while loading the tree shows up here.
    ASSERT_FALSE(file.Failed());
    EXPECT_EQ(loaded->GetName(), Core::String("root"));
    ASSERT_EQ(loaded->GetChildCount(), 2u);
    // Child order survives loading: index 0 must still be a TransformationGroup.
    TransformationGroup* loadedChild = dynamic_cast<TransformationGroup*>(loaded->GetChild(0).Get());
    ASSERT_NE(loadedChild, nullptr);
    // Both loaded children point back to the loaded root, so parent links are rebuilt on load.
    EXPECT_EQ(loadedChild->GetParent(), loaded.Get());
    EXPECT_EQ(loaded->GetChild(1)->GetParent(), loaded.Get());
    EXPECT_EQ(loadedChild->GetLocalMatrix(), Math::Matrix4::Translation(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(loadedChild->IsVisible());
}

} // namespace

namespace {

// Merging volumes gives exactly the union box of the math library, also
// when a merged box lies inside the union so far.
TEST(BoundingVolume, MergeMatchesTheBoxUnion)
{
    // Each step places a default cube, translated by these offsets, to be merged in.
    struct Step {
        float x, y, z;  // where the merged cube (half-size 5) stands
    };
    // The final step at the origin adds a box the union already holds, so that merge must leave
    // every value unchanged.
    const Step steps[] = {{0, 0, 0}, {100, 0, 0}, {50, 1, -1}, {-20, 30, 0}, {10, 10, 2}, {0, 0, 0}};
    Engine::BoundingVolume volume;
    // The running volume starts as the default cube moved to (3, 4, 0), and expected starts from
    // that same box.
    volume.Transform(Math::Matrix4::Translation(3.0f, 4.0f, 0.0f));
    Math::BoundingBox expected = volume.GetWorldBox();
    for (const Step& s : steps) {
        Engine::BoundingVolume other;
        other.Transform(Math::Matrix4::Translation(s.x, s.y, s.z));
        volume.Merge(other);
        // The math library's union, with a margin of 0, is the reference every merge is compared
        // against.
        Math::BoundingBox::Merge(expected, expected, other.GetWorldBox(), 0.0f);
        const Math::BoundingBox& got = volume.GetWorldBox();
        // Corners, center and every plane's normal, point and d must match exactly, so the merge
        // has to compute each float as the reference does.
        for (int i = 0; i < Math::BoundingBox::CORNER_COUNT; ++i)
            EXPECT_EQ(got.corners[i], expected.corners[i]) << s.x << " corner " << i;
        EXPECT_EQ(got.center, expected.center);
        for (int i = 0; i < Math::BoundingBox::PLANE_COUNT; ++i) {
            EXPECT_EQ(got.planes[i].normal, expected.planes[i].normal) << s.x << " plane " << i;
            EXPECT_EQ(got.planes[i].point, expected.planes[i].point) << s.x << " plane " << i;
            EXPECT_EQ(got.planes[i].d, expected.planes[i].d) << s.x << " plane " << i;
        }
    }
    // A NaN corner counts as inside, while the other corners still grow
    // the union.
    Math::BoundingBox odd = Engine::BoundingVolume::MakeBox(200.0f, 0.0f, 0.0f, 210.0f, 1.0f, 1.0f);
    // Only the x of corner 3 becomes NaN; the remaining seven corners of the box at x 200..210
    // still take part.
    odd.corners[3].x = std::numeric_limits<float>::quiet_NaN();
    Engine::BoundingVolume withNaN;
    withNaN.SetLocalBox(odd);
    volume.Merge(withNaN);
    Math::BoundingBox::Merge(expected, expected, withNaN.GetWorldBox(), 0.0f);
    for (int i = 0; i < Math::BoundingBox::CORNER_COUNT; ++i)
        EXPECT_EQ(volume.GetWorldBox().corners[i], expected.corners[i]) << "NaN corner " << i;
    // A new transform starts the next frame's box from the local box again.
    volume.Transform(Math::Matrix4());
    // Corner 0 is back at (5, 5, 5), the default cube's corner, so every earlier merge was
    // dropped.
    EXPECT_EQ(volume.GetWorldBox().corners[0], Math::Vector3D(5.0f, 5.0f, 5.0f));
}

// A copied or assigned volume has boxes of its own: it keeps what the
// source had at the copy and merges as that box would.
TEST(BoundingVolume, CopiesKeepTheirOwnBoxes)
{
    Engine::BoundingVolume source;
    // Local box ±1, ±2, ±3 moved by x + 10 gives a world box from x 9 to 11.
    source.SetLocalBox(Engine::BoundingVolume::MakeBox(-1.0f, -2.0f, -3.0f, 1.0f, 2.0f, 3.0f));
    source.Transform(Math::Matrix4::Translation(10.0f, 0.0f, 0.0f));
    const Math::BoundingBox world = source.GetWorldBox();
    const Math::BoundingBox local = source.GetLocalBox();
    Engine::BoundingVolume constructed(source);
    Engine::BoundingVolume assigned;
    assigned = source;
    // Changing the source after both copies were made must not reach either copy.
    source.SetLocalBox(Engine::BoundingVolume::MakeBox(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f));
    source.Transform(Math::Matrix4::Translation(-50.0f, 0.0f, 0.0f));

    const struct {
        const char* name;
        const Engine::BoundingVolume* copy;
    } cases[] = {{"constructed", &constructed}, {"assigned", &assigned}};
    for (const auto& c : cases) {
        for (int i = 0; i < Math::BoundingBox::CORNER_COUNT; ++i) {
            EXPECT_EQ(c.copy->GetWorldBox().corners[i], world.corners[i]) << c.name << " corner " << i;
            EXPECT_EQ(c.copy->GetLocalBox().corners[i], local.corners[i]) << c.name << " corner " << i;
        }
        // Each copy owns its debug mesh rather than sharing the source's.
        EXPECT_NE(c.copy->GetDebugMesh().Get(), source.GetDebugMesh().Get()) << c.name;
        // Two default cubes make a union box of half-size 5; the copy's box
        // reaches x = 11 beyond it.
        Engine::BoundingVolume parent;
        parent.Merge(Engine::BoundingVolume());
        parent.Merge(*c.copy);
        // The copy's box adds x up to 11 but stays inside ±5 on y and z, so the maximum corner is
        // (11, 5, 5).
        EXPECT_EQ(parent.GetWorldBox().corners[0], Math::Vector3D(11.0f, 5.0f, 5.0f)) << c.name;
    }
}

} // namespace

namespace {

// Records what a node does with its controllers.
class CountingController : public Engine::Controller {
public:
    // The copy keeps the recorded calls and the accumulated time of the source.
    Core::Object* Clone() const override { return new CountingController(*this); }
    // Every attach is recorded, including the null owner passed when the controller is let go.
    void OnAttach(Engine::Node* owner) override { attached.push_back(owner); }
    // Time from each update is added, so the total shows how many times and with what dt the
    // controller ran.
    void Update(float dt) override { updated += dt; }

    std::vector<Engine::Node*> attached;
    float updated = 0.0f;
};

TEST(Node, ControllersAreAttachedOnceUpdatedClonedAndDetached)
{
    Pointer<CountingController> controller(new CountingController());
    Pointer<Group> root(new Group());
    Pointer<TransformationGroup> node(new TransformationGroup());
    root->AddChild(node);
    // The second add of the same controller must neither duplicate it nor call OnAttach again.
    node->AddController(controller);
    node->AddController(controller);
    ASSERT_EQ(node->GetControllers().size(), 1u) << "the same controller is kept once";
    EXPECT_EQ(controller->GetOwner(), node.Get());
    EXPECT_EQ(controller->attached, std::vector<Engine::Node*>{node.Get()});

    // The update starts at root, so the controller is reached through the group's children.
    root->Update(0.25f);
    EXPECT_EQ(controller->updated, 0.25f) << "a group update runs its controllers";

    Pointer<TransformationGroup> copy(static_cast<TransformationGroup*>(node->Clone()));
    ASSERT_EQ(copy->GetControllers().size(), 1u);
    // The cast holds because CountingController::Clone builds a CountingController.
    CountingController* cloned = static_cast<CountingController*>(copy->GetControllers()[0].Get());
    EXPECT_NE(cloned, controller.Get()) << "a copy gets its own controller";
    EXPECT_EQ(cloned->GetOwner(), copy.Get());

    // Removing node from root and then resetting the test's own Pointer leaves nothing else
    // holding the node.
    root->RemoveAllChildren();
    node.Reset();
    EXPECT_EQ(controller->GetOwner(), nullptr) << "a node going away lets its controllers go";
    EXPECT_EQ(controller->attached.back(), nullptr);
}

} // namespace

TEST(Viewport, NewRectangleReplacesAllFourValuesAndKeepsTheClearColour)
{
    // The rectangle 1, 2, 3, 4 from the constructor must be wholly replaced by the one set below.
    Pointer<Engine::Viewport> viewport(new Engine::Viewport(1, 2, 3, 4, 0));
    viewport->SetClearColor(Math::Color(1.0f, 0.5f, 0.25f, 1.0f));
    viewport->SetRectangle(10, 20, 300, 400);
    EXPECT_EQ(10, viewport->GetX());
    EXPECT_EQ(20, viewport->GetY());
    EXPECT_EQ(300, viewport->GetWidth());
    EXPECT_EQ(400, viewport->GetHeight());
    // Only green is checked; 0.5 lies apart from the red and blue values, so a mixed-up channel
    // would show.
    EXPECT_EQ(0.5f, viewport->GetClearColor().g);
}
