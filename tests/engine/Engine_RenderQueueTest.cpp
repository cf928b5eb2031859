// Routing of render items into the queue's lists; no device needed.
#include <gtest/gtest.h>

#include "Engine_TestSupport.h"

#include "engine/Engine_Circle.h"
#include "engine/Engine_Lines.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_TextRenderContext.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_DepthBufferState.h"
#include "renderer/Renderer_EngineEffects.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_Technique.h"

namespace {

using Core::Pointer;
using EngineTest::QuadMesh;
using Engine::RenderItem;
using Engine::RenderQueue;

// Each test gets a fresh scene graph with two views, set to view 0. Constructing it makes its
// queue the one RenderQueue::GetInstance returns. Because view 0 of 2 is not the last view,
// screen-space items added under this setup are not kept.
class RenderQueueRouting : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = Pointer<Engine::SceneGraph>(new Engine::SceneGraph(nullptr));
        scene->SetViewCount(2);
        scene->SetCurrentView(0);
    }
    // Reaches the queue through the static instance rather than scene->GetRenderQueue(), so the
    // routing tests rely on the identity checked in the first test.
    RenderQueue& Queue() { return *RenderQueue::GetInstance(); }

    Pointer<Engine::SceneGraph> scene;
};

TEST_F(RenderQueueRouting, TheSceneGraphsQueueIsTheCurrentOne)
{
    EXPECT_EQ(RenderQueue::GetInstance(), &scene->GetRenderQueue());
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), scene.Get());
}

TEST_F(RenderQueueRouting, ItemsGoToTheirLists)
{
    const Pointer<Renderer::Effect> plain = Renderer::CreateTextEffect();
    const Pointer<Renderer::Effect> blendedEffect = Renderer::CreateDebugEffect();
    ASSERT_FALSE(plain->IsBlended());
    ASSERT_TRUE(blendedEffect->IsBlended());

    struct Case {
        const char* what;
        bool withMesh;
        bool groupBlended;
        Pointer<Renderer::Effect> effect;
        int primitiveType;
        size_t opaque, blended;
    };
    // Routing as the rows expect: a mesh item goes to the opaque list unless its mesh's group
    // (QuadMesh(true)) or its effect is blended. Without a mesh, lines (type 1) and points (type
    // 0, even with no effect) go to the blended list, and triangles (type 4) are dropped.
    const Case cases[] = {
        {"mesh, nothing blended", true, false, plain, 4, 1, 0},
        {"mesh with a blended group", true, true, plain, 4, 0, 1},
        {"mesh with a blended effect", true, false, blendedEffect, 4, 0, 1},
        {"mesh-less lines", false, false, plain, 1, 0, 1},
        {"mesh-less points", false, false, nullptr, 0, 0, 1},
        {"mesh-less triangles are dropped", false, false, plain, 4, 0, 0},
    };
    for (const Case& c : cases) {
        RenderItem item;
        item.effect = c.effect;
        item.primitiveType = c.primitiveType;
        // Group 0 is set only for rows with a mesh; mesh-less rows keep the default group.
        if (c.withMesh) {
            item.mesh = QuadMesh(c.groupBlended);
            item.group = 0;
        }
        Queue().Add(item);
        EXPECT_EQ(Queue().GetOpaqueItems().size(), c.opaque) << c.what;
        EXPECT_EQ(Queue().GetBlendedItems().size(), c.blended) << c.what;
        // Clearing after each row makes every row's counts start from empty lists.
        Queue().Clear();
    }
}

TEST_F(RenderQueueRouting, SpriteQuadsAndParticlesGetTheQueuesEffects)
{
    // A sprite quad added with no effect or mesh is routed to the blended list and given the
    // queue's sprite effect and unit quad.
    RenderItem sprite;
    sprite.spriteQuad = 1;
    sprite.group = 0;
    Queue().Add(sprite);
    ASSERT_EQ(Queue().GetBlendedItems().size(), 1u);
    EXPECT_EQ(Queue().GetBlendedItems()[0].effect, Queue().GetSpriteEffect());
    EXPECT_EQ(Queue().GetBlendedItems()[0].mesh, Queue().GetUnitQuad());

    RenderItem particle;
    particle.particle = 1;
    particle.mesh = QuadMesh(true);
    particle.group = 0;
    // A particle keeps its own mesh but takes the queue's particle effect, and is appended after
    // the sprite in the blended list.
    Queue().Add(particle);
    ASSERT_EQ(Queue().GetBlendedItems().size(), 2u);
    EXPECT_EQ(Queue().GetBlendedItems()[1].effect, Queue().GetParticleEffect());
    Queue().Clear();
}

TEST_F(RenderQueueRouting, ScreenSpaceItemsAreKeptOnlyDuringTheLastView)
{
    RenderItem hud;
    hud.spriteQuad = 1;
    hud.screenSpace = 1;
    RenderItem hudLines;
    hudLines.screenSpace = 1;
    hudLines.primitiveType = 1;

    // On view 0 of 2, neither the sprite quad nor the mesh-less lines reach the screen-space list.
    Queue().Add(hud);
    Queue().Add(hudLines);
    EXPECT_TRUE(Queue().GetScreenSpaceItems().empty()) << "view 0 of 2";
    Queue().Clear();

    // View 1 is the last of two views. Both items now land in the screen-space list and neither in
    // the blended list, where a sprite quad or mesh-less lines would otherwise go.
    scene->SetCurrentView(1);
    Queue().Add(hud);
    Queue().Add(hudLines);
    EXPECT_EQ(Queue().GetScreenSpaceItems().size(), 2u) << "view 1 of 2 is the last";
    EXPECT_TRUE(Queue().GetBlendedItems().empty());
    Queue().Clear();
    EXPECT_TRUE(Queue().GetScreenSpaceItems().empty()) << "emptied after the last view";
}

TEST_F(RenderQueueRouting, ScreenObjectsNeedATextureAndGuiObjectsAnEffect)
{
    Engine::TextRenderContext background;
    // A default context has no texture, so AddScreenObject leaves the viewport list empty.
    Queue().AddScreenObject(background);
    EXPECT_TRUE(Queue().GetViewportScreenObjects().empty());

    Pointer<Engine::TextRenderContext> gui(new Engine::TextRenderContext());
    // A GUI context without an effect is refused; once it has one, the same object is accepted.
    Queue().AddGuiObject(gui);
    EXPECT_TRUE(Queue().GetGuiObjects().empty());
    gui->effect = Renderer::CreateScreenObjectEffect();
    Queue().AddGuiObject(gui);
    EXPECT_EQ(Queue().GetGuiObjects().size(), 1u);
    Queue().ClearGuiObjects();
    EXPECT_TRUE(Queue().GetGuiObjects().empty());

    // The texture is nulled before Reset, and HasEffect must then report false.
    gui->texture = nullptr;
    gui->Reset();
    EXPECT_FALSE(gui->HasEffect()) << "Reset releases the effect";
}

TEST(RenderItem, OpaqueBatchOrderKeepsEqualEffectsTogether)
{
    const Pointer<Renderer::Effect> a = Renderer::CreateTextEffect();
    const Pointer<Renderer::Effect> b = Renderer::CreateTextEffect();
    const Pointer<Engine::Mesh> mesh = QuadMesh(false);
    std::vector<RenderItem> items(4);
    items[0].effect = a;
    items[1].effect = b;
    items[2].effect = a;
    items[3].effect = nullptr;
    for (RenderItem& item : items) {
        item.mesh = mesh;
        item.group = 0;
    }
    // CompareBatch puts items without an effect first and keeps items sharing an effect adjacent.
    // Which of a and b comes first is not fixed, so both placements of the pair of a are accepted.
    std::sort(items.begin(), items.end(), &RenderItem::CompareBatch);
    EXPECT_EQ(items[0].effect.Get(), nullptr) << "items without an effect come first";
    EXPECT_EQ(items[1].effect, items[2].effect.Get() == a.Get() ? items[1].effect : items[2].effect);
    const bool aTogether = (items[1].effect == a && items[2].effect == a) || (items[2].effect == a && items[3].effect == a);
    EXPECT_TRUE(aTogether);

    // With equal effect and mesh the group decides, and -1 counts as later than every index.
    RenderItem low, unset;
    low.effect = unset.effect = a;
    low.mesh = unset.mesh = mesh;
    low.group = 0;
    unset.group = -1;
    EXPECT_TRUE(RenderItem::CompareBatch(low, unset)) << "group -1 sorts after every index";
}

TEST(Mesh, CopiesOwnTheirEffectsAndDrawGroupsAsRanges)
{
    Pointer<Engine::Mesh> mesh = QuadMesh(true);
    // A newly built mesh defaults to primitive type 4.
    EXPECT_EQ(Pointer<Engine::Mesh>(new Engine::Mesh())->GetPrimitiveType(), 4);
    mesh->AddEffect(Renderer::CreateSpriteEffect());
    // Clone gives the copy its own effect objects, so effect pointers differ even though the copy
    // has one effect like the source.
    Pointer<Engine::Mesh> copy(mesh->Clone());
    ASSERT_EQ(copy->GetEffects().size(), 1u);
    EXPECT_NE(copy->GetEffects()[0].Get(), mesh->GetEffects()[0].Get());
    // Same states, but the copy's own: changing one leaves the source's alone.
    const Pointer<Renderer::Pass> sourcePass = mesh->GetEffects()[0]->GetTechnique(0)->GetPass(0);
    const Pointer<Renderer::Pass> copyPass = copy->GetEffects()[0]->GetTechnique(0)->GetPass(0);
    ASSERT_EQ(copyPass->GetStateCount(), sourcePass->GetStateCount());
    Renderer::DepthBufferState* copyDepth = nullptr;
    Renderer::DepthBufferState* sourceDepth = nullptr;
    // The two passes have equal state counts, so one index walks both and picks out each pass's
    // depth-buffer state.
    for (size_t i = 0; i < copyPass->GetStateCount(); ++i) {
        if (Renderer::DepthBufferState* d = dynamic_cast<Renderer::DepthBufferState*>(copyPass->GetState(i).Get()))
            copyDepth = d;
        if (Renderer::DepthBufferState* d = dynamic_cast<Renderer::DepthBufferState*>(sourcePass->GetState(i).Get()))
            sourceDepth = d;
    }
    ASSERT_TRUE(copyDepth && sourceDepth);
    EXPECT_NE(copyDepth, sourceDepth);
    // Flipping the copy's flag while the source's stays put shows the state objects are separate.
    copyDepth->writeEnabled = !sourceDepth->writeEnabled;
    EXPECT_NE(copyDepth->writeEnabled, sourceDepth->writeEnabled);
    EXPECT_EQ(copy->GetIndices(), mesh->GetIndices());
    // SetVertex checks its index and throws std::out_of_range for index 6 on this quad mesh.
    EXPECT_THROW(mesh->SetVertex(6, Math::Vector3D()), std::out_of_range);
    // Type 1 is set before Clear so the check can tell that Clear removes primitive groups but
    // keeps the type.
    mesh->SetPrimitiveType(1);
    mesh->Clear();
    EXPECT_EQ(mesh->GetPrimitiveGroupCount(), 0u);
    EXPECT_EQ(mesh->GetPrimitiveType(), 1) << "Clear keeps the primitive type";
}

TEST(Circle, BuildTable)
{
    struct Case {
        float radius;
        int step;
        size_t points;
        Math::Vector3D last;
    };
    // The expected counts fit a point pair per segment, after an initial zero-length pair. Step 90
    // gives four segments ending at 360 degrees, so 2 + 8 = 10 points. Step 7 stops at 357
    // degrees, since the next end would be 364, giving 2 + 2 × 51 = 104 points and a last point of
    // (5 cos 357°, 5 sin 357°). Step 360 gives a single segment, so 4 points.
    const Case cases[] = {
        {10.0f, 90, 10, Math::Vector3D(10.0f, 0.0f, 0.0f)},
        {5.0f, 7, 104, Math::Vector3D(4.99315f, -0.26168f, 0.0f)},
        {1.0f, 360, 4, Math::Vector3D(1.0f, 0.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        Pointer<Engine::Circle> circle(new Engine::Circle(c.radius, c.step));
        const std::vector<Math::Vector3D>& p = circle->GetPoints();
        ASSERT_EQ(p.size(), c.points) << c.step;
        EXPECT_EQ(p[0], Math::Vector3D(c.radius, 0.0f, 0.0f));
        EXPECT_EQ(p[1], Math::Vector3D(c.radius, 0.0f, 0.0f)) << "the first segment is a single point";
        EXPECT_NEAR(p.back().x, c.last.x, 1e-4f) << c.step;
        EXPECT_NEAR(p.back().y, c.last.y, 1e-4f) << c.step;
    }
    // Under that pairing, point 3 ends the first quarter at 90 degrees (y = 10) and point 5 ends
    // the second at 180 degrees (x = -10).
    Pointer<Engine::Circle> quarter(new Engine::Circle(10.0f, 90));
    EXPECT_NEAR(quarter->GetPoints()[3].y, 10.0f, 1e-4f);
    EXPECT_NEAR(quarter->GetPoints()[5].x, -10.0f, 1e-4f);
}

TEST(Circle, StepBelowOneIsRefused)
{
    for (int step : {0, -1, -90}) {
        Pointer<Engine::Circle> circle(new Engine::Circle(10.0f, step));
        EXPECT_TRUE(circle->GetPoints().empty()) << step;
        // A circle already built with step 90 (10 points) is rebuilt with the bad step; Build
        // returns false and must leave those 10 points untouched.
        Pointer<Engine::Circle> built(new Engine::Circle(10.0f, 90));
        EXPECT_FALSE(built->Build(3.0f, step));
        EXPECT_EQ(built->GetPoints().size(), 10u) << "a refused build keeps the old outline";
    }
}

TEST(Lines, SegmentsAreConsecutivePointPairs)
{
    Pointer<Engine::Lines> lines(new Engine::Lines());
    // Each AddLine appends its start and then its end, so line i occupies points 2i and 2i + 1.
    for (int i = 0; i < 3; ++i)
        lines->AddLine(Math::Vector3D(static_cast<float>(i), 0.0f, 0.0f), Math::Vector3D(0.0f, static_cast<float>(i), 0.0f));
    ASSERT_EQ(lines->GetPoints().size(), 6u);
    lines->SetEndPoint(1, Math::Vector3D(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(lines->GetPoints()[3], Math::Vector3D(7.0f, 7.0f, 7.0f));
    EXPECT_EQ(lines->GetStartPoint(2), Math::Vector3D(2.0f, 0.0f, 0.0f));
    // With three lines, index 3 is one past the last and throws.
    EXPECT_THROW(lines->SetStartPoint(3, Math::Vector3D()), std::out_of_range);
}

} // namespace

namespace {

TEST(SceneGraph, ACopyBecomesTheCurrentSceneGraphWithItsOwnQueue)
{
    Pointer<Engine::SceneGraph> source(new Engine::SceneGraph(nullptr));
    source->SetViewCount(3);
    source->SetCurrentView(2);
    Pointer<Engine::Lines> child(new Engine::Lines());
    source->AddChild(child);

    // Clone returns the base node type, hence the cast; making the copy also makes it the current
    // scene graph.
    Pointer<Engine::SceneGraph> copy(static_cast<Engine::SceneGraph*>(source->Clone()));
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), copy.Get());
    EXPECT_EQ(RenderQueue::GetInstance(), &copy->GetRenderQueue());
    EXPECT_EQ(copy->GetViewCount(), 3);
    EXPECT_EQ(copy->GetCurrentView(), 2);
    // A scene graph copy reports the class name "Engine::Group".
    EXPECT_STREQ(copy->GetClassName(), "Engine::Group");
    ASSERT_EQ(copy->GetChildCount(), 1u);
    // Children are cloned and reparented to the copy, and the source's child keeps the source as
    // parent.
    EXPECT_NE(copy->GetChild(0).Get(), child.Get());
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.Get());
    EXPECT_EQ(child->GetParent(), source.Get());

    // Going away, the current scene graph and its queue are no longer reachable.
    copy.Reset();
    // Releasing the current graph leaves no current graph and no queue instance, even though the
    // source graph still exists.
    EXPECT_EQ(Engine::SceneGraph::GetCurrent(), nullptr);
    EXPECT_EQ(RenderQueue::GetInstance(), nullptr);
}

TEST(SceneGraph, TheLastViewIsTheCurrentSceneGraphsUntilItGoes)
{
    Pointer<Engine::SceneGraph> first(new Engine::SceneGraph(nullptr));
    first->SetViewCount(3);
    first->SetCurrentView(2);
    // With three views, view 2 is the last and view 1 is not.
    EXPECT_TRUE(RenderQueue::IsLastView());
    first->SetCurrentView(1);
    EXPECT_FALSE(RenderQueue::IsLastView());

    // The second scene graph becomes current, so IsLastView follows its view count of 2.
    Pointer<Engine::SceneGraph> second(new Engine::SceneGraph(nullptr));
    second->SetViewCount(2);
    second->SetCurrentView(1);
    EXPECT_TRUE(RenderQueue::IsLastView());

    // A scene graph that is not the current one leaves the current one be.
    first.Reset();
    // Releasing the first, non-current graph left the second one current, so its view 0 of 2 is
    // not the last.
    second->SetCurrentView(0);
    EXPECT_FALSE(RenderQueue::IsLastView());

    second.Reset();
    // With no scene graph left, IsLastView reports true.
    EXPECT_TRUE(RenderQueue::IsLastView()) << "without a scene graph every view is the last";
}

} // namespace
