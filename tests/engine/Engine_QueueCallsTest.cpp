// What meshes and the render queue ask of the renderer, call by call.
#include <gtest/gtest.h>

#include "Engine_TestSupport.h"

#include "Engine_FakeRenderer.h"

#include "engine/Engine_Mesh.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_TextRenderContext.h"
#include "engine/Internal_RenderQueue.h"
#include "renderer/Renderer_EngineEffects.h"

#include <map>

namespace {

using Core::Pointer;
using EngineTest::QuadMesh;
using Engine::RenderItem;
using EngineTest::FakeRenderer;
using Strings = std::vector<std::string>;

// Each test gets a fresh fake renderer, which records its calls as strings, and a scene graph
// built on it with one view selected, whose render queue the tests fill.
class QueueCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake = Pointer<FakeRenderer>(new FakeRenderer());
        Renderer::SetCurrentRenderer(fake.Get());
        scene = Pointer<Engine::SceneGraph>(new Engine::SceneGraph(fake.Get()));
        scene->SetViewCount(1);
        scene->SetCurrentView(0);
    }
    void TearDown() override
    {
        // The scene is released before the fake is unregistered, undoing SetUp in reverse order.
        scene.Reset();
        Renderer::ForgetRenderer(fake.Get());
    }
    // The reference lives inside scene and is valid only until TearDown resets it.
    Engine::RenderQueue& Queue() { return scene->GetRenderQueue(); }

    Pointer<FakeRenderer> fake;
    Pointer<Engine::SceneGraph> scene;
};

TEST_F(QueueCalls, MeshBindsOnlyWhatItHasAndDrawsGroupsAsRanges)
{
    Pointer<Engine::Mesh> fresh(new Engine::Mesh());
    // A new mesh has neither positions nor indices, so binding leaves those two bindings untouched
    // and clears only the optional arrays.
    fresh->BindArrays(*fake);
    EXPECT_EQ(fake->calls, (Strings{"SetNormalArray(null)", "SetColorArray(null)", "SetSecondaryColorArray(null)",
                                    "SetTexCoordArray(0, null)", "SetPrimitiveType(4)"}))
        << "no positions or indices: their bindings stay";
    fake->Forget();

    Pointer<Engine::Mesh> quad = QuadMesh(true);
    quad->BindArrays(*fake);
    // Vertices are bound first and indices second.
    EXPECT_EQ(fake->calls[0], "SetVertexArray(set)");
    EXPECT_EQ(fake->calls[1], "SetIndexArray32(set)");
    fake->Forget();
    quad->DrawPrimitiveGroup(*fake, 0);
    // The range runs from the first to the last index, inclusive: six indices give 0 to 5.
    EXPECT_EQ(fake->calls, Strings{"DrawRange(0, 5)"}) << "six indices, two triangles";
    fake->Forget();
    quad->UnbindArrays(*fake);
    EXPECT_EQ(fake->calls, (Strings{"SetVertexArray(null)", "SetIndexArray32(null)", "SetNormalArray(null)",
                                    "SetColorArray(null)", "SetSecondaryColorArray(null)",
                                    "SetTexCoordArray(0, null)"}))
        << "the primitive type is not reset";
    fake->Forget();

    quad->SetPrimitiveType(1);
    // After Clear the mesh has no vertex or index arrays, so binding touches neither of them.
    quad->Clear();
    quad->BindArrays(*fake);
    EXPECT_FALSE(fake->Called("SetVertexArray(set)") || fake->Called("SetVertexArray(null)"));
    EXPECT_FALSE(fake->Called("SetIndexArray32(set)") || fake->Called("SetIndexArray32(null)"));
    EXPECT_TRUE(fake->Called("SetPrimitiveType(1)")) << "Clear keeps the primitive type";
}

TEST_F(QueueCalls, MeshlessLinesAreDrawnWithTheLineEffectWhateverTheyCarry)
{
    const Math::Vector3D points[2] = {Math::Vector3D(0, 0, 0), Math::Vector3D(1, 0, 0)};
    RenderItem item;
    // The queue ignores this effect for a mesh-less item: no SetTextureUnit0 call may appear.
    item.effect = Renderer::CreateTextEffect();  // would set texture unit 0
    item.primitiveType = 1;
    item.vertices = points;
    item.vertexCount = 2;
    Queue().Add(item);
    Queue().Render();
    Queue().Clear();

    EXPECT_FALSE(fake->Called("SetTextureUnit0"));
    EXPECT_TRUE(fake->Called("SetLighting")) << "the line effect's states";
    // From returns five recorded calls starting at the first SetVertexArray(set): bind, colour,
    // draw two vertices, then unbind vertices and colours.
    EXPECT_EQ(fake->From("SetVertexArray(set)", 5),
              (Strings{"SetVertexArray(set)", "SetCurrentColor", "Draw(2)", "SetVertexArray(null)",
                       "SetColorArray(null)"}));
}

TEST_F(QueueCalls, EveryItemOpensAndClosesItsOwnTechnique)
{
    const Pointer<Renderer::Effect> effect = Renderer::CreateTextEffect();
    const Pointer<Engine::Mesh> mesh = QuadMesh(false);
    for (int i = 0; i < 3; ++i) {
        RenderItem item;
        item.effect = effect;
        item.mesh = mesh;
        item.group = 0;
        Queue().Add(item);
    }
    // None of the three items is blended; all are queued as opaque.
    ASSERT_EQ(Queue().GetOpaqueItems().size(), 3u);
    Queue().Render();
    Queue().Clear();
    // Each item: the pass sets the depth state, the technique's end sets it back.
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "SetDepthBuffer"), 6);
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "DrawRange(0, 5)"), 3);
    // Unit 0 takes the effect's (empty) slot 1 before, and is emptied after, each draw.
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "SetTexture(0, null)"), 6);
}

// Items tagged by the x of their world matrix; the order the queue draws
// them in is read back from the world matrices it sets.
TEST_F(QueueCalls, DrawOrderTable)
{
    const Pointer<Renderer::Effect> effects[2] = {Renderer::CreateTextEffect(), Renderer::CreateTextEffect()};
    const Pointer<Engine::Mesh> meshes[2] = {QuadMesh(false), QuadMesh(false)};
    for (const Pointer<Engine::Mesh>& mesh : meshes)
        mesh->AddPrimitiveGroup(Engine::PrimitiveGroup(0, 2, -1, false));
    struct Entry {
        int effect;
        int mesh;
        int group;
        float z;
    };
    struct Case {
        const char* what;
        std::vector<Entry> items;
    };
    // Each case queues items out of grouped order; the checks below pass only if the queue sorts
    // them.
    const Case cases[] = {
        {"effects A, B, A", {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}}},
        {"meshes within one effect", {{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}}},
        {"groups ascending", {{1, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}}},
        {"mixed", {{1, 1, 1, 0}, {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 1, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        fake->Forget();
        for (size_t i = 0; i < c.items.size(); ++i) {
            const Entry& s = c.items[i];
            RenderItem item;
            item.effect = effects[s.effect];
            item.mesh = meshes[s.mesh];
            item.group = s.group;
            // The item's index is stored in the x translation, m[12], so the draw order can be
            // read back from the world matrices the fake records.
            item.world = Math::Matrix4::Translation(static_cast<float>(i), 0.0f, 0.0f);
            Queue().Add(item);
        }
        Queue().Render();
        Queue().Clear();
        // Exactly one world matrix per item means each item is drawn once.
        ASSERT_EQ(fake->worlds.size(), c.items.size()) << c.what;
        std::vector<Entry> drawn;
        for (const Math::Matrix4& world : fake->worlds)
            drawn.push_back(c.items.at(static_cast<size_t>(world.m[12])));
        // Once an effect (or, within it, a mesh) is left, it does not come back;
        // groups rise within a mesh.
        std::map<int, bool> effectDone;
        std::map<std::pair<int, int>, bool> meshDone;
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Entry& s = drawn[i];
            // A set flag means this effect, or this effect and mesh pair, was already left once
            // and has now come back.
            EXPECT_FALSE(effectDone[s.effect]) << c.what << ": effect " << s.effect << " split at " << i;
            EXPECT_FALSE((meshDone[{s.effect, s.mesh}])) << c.what << ": mesh split at " << i;
            if (i + 1 < drawn.size()) {
                const Entry& n = drawn[i + 1];
                if (n.effect != s.effect)
                    effectDone[s.effect] = true;
                if (n.effect != s.effect || n.mesh != s.mesh)
                    meshDone[{s.effect, s.mesh}] = true;
                else
                    EXPECT_LE(s.group, n.group) << c.what << " at " << i;
            }
        }
    }

    // Blended items by ascending world z, whatever their effect or mesh.
    const float depths[] = {5.0f, -3.0f, 0.5f, -10.0f, 2.0f};
    fake->Forget();
    for (size_t i = 0; i < 5; ++i) {
        RenderItem item;
        item.effect = effects[i % 2];
        // Effects alternate and each item has its own mesh, so only sorting by z, stored in m[14],
        // gives −10, −3, 0.5, 2, 5.
        item.mesh = QuadMesh(true);
        item.group = 0;
        item.world = Math::Matrix4::Translation(static_cast<float>(i), 0.0f, depths[i]);
        Queue().Add(item);
    }
    Queue().Render();
    Queue().Clear();
    std::vector<float> order;
    for (const Math::Matrix4& world : fake->worlds)
        order.push_back(world.m[14]);
    EXPECT_EQ(order, (std::vector<float>{-10.0f, -3.0f, 0.5f, 2.0f, 5.0f}));
}

// GUI objects go by ascending depth; a run sharing one effect and texture
// opens and closes the technique once and binds the texture once.
TEST_F(QueueCalls, GuiObjectsByDepthWithSharedStatesPerRun)
{
    const Pointer<Renderer::Effect> shared = Renderer::CreateScreenObjectEffect();
    const Pointer<Renderer::Effect> other = Renderer::CreateScreenObjectEffect();
    struct Entry {
        float depth;
        const Pointer<Renderer::Effect>* effect;
    };
    // Sorted by depth (0.5, 1, 2, 3) the objects come from entries 3, 1, 2, 0, which are the x
    // translations expected below.
    const Entry entries[] = {{3.0f, &shared}, {1.0f, &shared}, {2.0f, &shared}, {0.5f, &other}};
    for (size_t i = 0; i < 4; ++i) {
        Pointer<Engine::TextRenderContext> object(new Engine::TextRenderContext());
        object->effect = *entries[i].effect;
        object->depth = entries[i].depth;
        object->worldMatrix = Math::Matrix4::Translation(static_cast<float>(i), 0.0f, 0.0f);
        Queue().AddGuiObject(object);
    }
    Queue().RenderGuiObjects();
    std::vector<float> order;
    for (const Math::Matrix4& world : fake->worlds)
        order.push_back(world.m[12]);
    EXPECT_EQ(order, (std::vector<float>{3.0f, 1.0f, 2.0f, 0.0f})) << "depths 0.5, 1, 2, 3";
    // Two techniques: each applies its pass once and restores once.
    EXPECT_EQ(std::count(fake->calls.begin(), fake->calls.end(), "SetDepthBuffer"), 4);
    // Rendering the GUI objects also empties the queue's GUI list.
    EXPECT_TRUE(Queue().GetGuiObjects().empty());
}

} // namespace
