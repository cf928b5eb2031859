// Sprites that stand alone under a transformation group below the scene
// graph are updated and drawn from the scene graph's arrays instead of the
// node walk: whatever happens to them, every pixel and every node's matrix
// and box must come out as the walk makes them. The walk's side of each
// comparison is the same scene with an empty group beside each sprite,
// which keeps those mounts off the arrays and changes no pixel.
#include "Engine_TestSupport.h"

#include "engine/Engine_Sprite.h"

#include <cstring>
#include <functional>

namespace {

using Core::Pointer;
using EngineTest::GLScene;

static ::testing::Environment* const g_scratch =
    ::testing::AddGlobalTestEnvironment(new EngineTest::ScratchBoxes());

// Four 8 x 8 cells, each a gradient of its own colour, so a wrong cell, flip
// or texture coordinate shows in the pixels.
Pointer<Renderer::ITexture> GradientSheet()
{
    std::vector<uint8_t> pixels(32 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y * 32 + x) * 4];
            const int cell = x / 8;
            p[0] = static_cast<uint8_t>(cell == 0 || cell == 3 ? 255 - 20 * (x % 8) : 0);
            p[1] = static_cast<uint8_t>(cell == 1 || cell == 3 ? 100 + 20 * y : 0);
            p[2] = static_cast<uint8_t>(cell == 2 ? 60 + 20 * (x % 8) + 5 * y : 30);
            p[3] = 255;
        }
    }
    return Renderer::CreateTexture(EngineTest::WritePng("batch.png", 32, 8, pixels).c_str(), false);
}

struct World {
    std::vector<Pointer<Engine::TransformationGroup>> mounts;
    std::vector<Pointer<Engine::Sprite>> sprites;
};

bool SameCorners(const Math::BoundingBox& a, const Math::BoundingBox& b)
{
    return std::memcmp(a.corners, b.corners, sizeof(a.corners)) == 0;
}

void NoOpHook(Pointer<Engine::Node> node, float dt)
{
    (void)node;
    (void)dt;
}

// What happens to the sprites between the first and the second frame.
struct Change {
    const char* name;
    std::function<void(Engine::SceneGraph& scene, World& world)> apply;
};

class SpriteBatch : public GLScene {
protected:
    void SetUp() override
    {
        GLScene::SetUp();
        if (!scene)
            return;
        sheet = GradientSheet();
        std::vector<Engine::SpriteFrame> frames;
        for (unsigned c = 0; c < 4; ++c)
            frames.push_back(Engine::SpriteFrame{c, 0, 0.05f});
        walk = Pointer<Engine::SpriteAnimation>(new Engine::SpriteAnimation(sheet, 8, 8, frames));
        wide = Pointer<Engine::SpriteAnimation>(new Engine::SpriteAnimation(sheet, 16, 8, {{1, 0, 0.1f}}));
    }

    void TearDown() override
    {
        walk.Reset();
        wide.Reset();
        sheet.Reset();
        GLScene::TearDown();
    }

    // Six overlapping sprites at several depths, animated, one tinted and
    // half transparent, one flipped; with walkPath an empty group beside
    // each sprite.
    World Build(bool walkPath)
    {
        World world;
        const float places[6][3] = {{-20, -10, 0}, {-14, -6, 2}, {0, 0, -1}, {5, 3, 0}, {18, 14, 1}, {30, -30, 0}};
        for (int i = 0; i < 6; ++i) {
            Pointer<Engine::TransformationGroup> mount(new Engine::TransformationGroup());
            mount->SetLocalMatrix(Math::Matrix4::Translation(places[i][0], places[i][1], places[i][2]) *
                                  Math::Matrix4::Scale(1.5f, 1.5f, 1.0f));
            Pointer<Engine::Sprite> sprite(new Engine::Sprite({walk, wide}));
            sprite->SetCurrentFrameIndex(i % 4, true);
            sprite->Play(true);
            if (i == 1) {
                sprite->SetModulationColor(Math::Color(0.5f, 1.0f, 0.75f, 1.0f));
                sprite->SetOpacity(0.5f);
            }
            sprite->SetFlipVertical(i == 3);
            mount->AddChild(sprite);
            if (walkPath)
                mount->AddChild(Pointer<Engine::Group>(new Engine::Group()));
            scene->AddChild(mount);
            world.mounts.push_back(mount);
            world.sprites.push_back(sprite);
        }
        return world;
    }

    void Frame(float dt)
    {
        scene->UpdateScene(dt);
        scene->RenderView(camera, viewport);
    }

    std::vector<uint8_t> Pixels()
    {
        std::vector<uint8_t> bytes;
        R().ReadPixels(bytes);
        return bytes;
    }

    // Two frames with the change between them: the second frame's pixels,
    // each sprite's world box, each mount's world matrix and box, and the
    // scene's box the mounts merge into.
    struct Result {
        std::vector<uint8_t> pixels;
        std::vector<Math::BoundingBox> boxes;
        std::vector<Math::Matrix4> worlds;
        std::vector<Math::BoundingBox> mountBoxes;
        Math::BoundingBox sceneBox;
        std::size_t batched = 0;
    };
    Result Run(const Change& change, bool walkPath)
    {
        World world = Build(walkPath);
        Frame(0.03f);
        change.apply(*scene, world);
        Frame(0.03f);
        Result result;
        result.pixels = Pixels();
        result.batched = scene->GetBatchedSpriteCount();
        for (std::size_t i = 0; i < world.sprites.size(); ++i) {
            result.boxes.push_back(world.sprites[i]->GetBoundingVolume().GetWorldBox());
            result.worlds.push_back(world.mounts[i]->GetStoredWorldMatrix());
            result.mountBoxes.push_back(world.mounts[i]->GetBoundingVolume().GetWorldBox());
        }
        result.sceneBox = scene->GetBoundingVolume().GetWorldBox();
        for (const Pointer<Engine::Node>& child : std::vector<Pointer<Engine::Node>>(scene->GetChildren())) {
            if (child != cameraMount)
                scene->RemoveChild(child);
        }
        return result;
    }

    Pointer<Renderer::ITexture> sheet;
    Pointer<Engine::SpriteAnimation> walk;
    Pointer<Engine::SpriteAnimation> wide;
};

TEST_F(SpriteBatch, DrawsAndLeavesTheNodesAsTheWalkDoes)
{
    const Change changes[] = {
        {"nothing", [](Engine::SceneGraph&, World&) {}},
        {"moved", [](Engine::SceneGraph&, World& w) { w.mounts[2]->SetLocalMatrix(Math::Matrix4::Translation(-3, 7, 3)); }},
        {"moved through the local matrix's reference",
         [](Engine::SceneGraph&, World& w) { w.mounts[0]->GetLocalMatrix().m[12] += 9.0f; }},
        {"moved out of the view",
         [](Engine::SceneGraph&, World& w) { w.mounts[4]->SetLocalMatrix(Math::Matrix4::Translation(200, 0, 0)); }},
        {"hidden", [](Engine::SceneGraph&, World& w) { w.sprites[3]->SetVisible(false, false); }},
        {"hidden through the mount", [](Engine::SceneGraph&, World& w) { w.mounts[1]->SetVisible(false, true); }},
        {"flipped, tinted and faded",
         [](Engine::SceneGraph&, World& w) {
             w.sprites[2]->SetFlipHorizontal(true);
             w.sprites[4]->SetModulationColor(Math::Color(1.0f, 0.25f, 0.5f, 1.0f));
             w.sprites[0]->SetOpacity(0.25f);
         }},
        {"another animation and frame",
         [](Engine::SceneGraph&, World& w) {
             w.sprites[1]->SetCurrentAnimationIndex(1, true);
             w.sprites[5]->SetCurrentFrameIndex(3, true);
         }},
        {"reparented under another mount",
         [](Engine::SceneGraph&, World& w) {
             Pointer<Engine::Sprite> sprite = w.sprites[2];
             w.mounts[2]->RemoveChild(sprite);
             w.mounts[4]->AddChild(sprite);
         }},
        {"mount moved below another mount",
         [](Engine::SceneGraph& scene, World& w) {
             scene.RemoveChild(w.mounts[3]);
             w.mounts[0]->AddChild(w.mounts[3]);
         }},
        {"removed", [](Engine::SceneGraph& scene, World& w) { scene.RemoveChild(w.mounts[1]); }},
        {"drawn order changed",
         [](Engine::SceneGraph& scene, World& w) {
             scene.RemoveChild(w.mounts[0]);
             scene.AddChild(w.mounts[0]);
         }},
        {"given an update hook",
         [](Engine::SceneGraph&, World& w) {
             w.mounts[2]->SetUpdateHook(&NoOpHook);
             w.sprites[4]->SetUpdateHook(&NoOpHook);
         }},
        {"moved by a walk of its own", [](Engine::SceneGraph&, World& w) {
             w.mounts[5]->SetLocalMatrix(Math::Matrix4::Translation(-25, 20, 0));
             w.mounts[5]->Update(0.0f);
         }}};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const Result batched = Run(change, false);
        const Result walked = Run(change, true);
        EXPECT_GT(batched.batched, 0u) << "the arrays drew the sprites";
        EXPECT_EQ(walked.batched, 0u);
        ASSERT_EQ(batched.pixels.size(), walked.pixels.size());
        EXPECT_TRUE(batched.pixels == walked.pixels) << "every pixel the same";
        for (std::size_t i = 0; i < batched.boxes.size(); ++i) {
            EXPECT_EQ(std::memcmp(batched.boxes[i].corners, walked.boxes[i].corners, sizeof(batched.boxes[i].corners)), 0)
                << "sprite " << i << "'s world box";
            EXPECT_EQ(std::memcmp(batched.worlds[i].m, walked.worlds[i].m, sizeof(batched.worlds[i].m)), 0)
                << "mount " << i << "'s world matrix";
            EXPECT_TRUE(SameCorners(batched.mountBoxes[i], walked.mountBoxes[i])) << "mount " << i << "'s world box";
        }
        EXPECT_TRUE(SameCorners(batched.sceneBox, walked.sceneBox)) << "the scene's world box";
    }
}

// A render item queued by the walk between batch sprites keeps its place
// in the drawing order.
TEST_F(SpriteBatch, WalkedSpritesKeepTheirPlaceAmongBatchedOnes)
{
    World world = Build(false);
    // The middle mount walks (two children), between batched ones at the
    // same depth: drawn in list order.
    for (std::size_t i = 0; i < world.mounts.size(); ++i)
        world.mounts[i]->SetLocalMatrix(Math::Matrix4::Translation(static_cast<float>(i), 0, 0) *
                                        Math::Matrix4::Scale(3.0f, 3.0f, 1.0f));
    world.mounts[2]->AddChild(Pointer<Engine::Group>(new Engine::Group()));
    Frame(0.0f);
    const std::vector<uint8_t> mixed = Pixels();
    EXPECT_EQ(scene->GetBatchedSpriteCount(), 5u);
    for (std::size_t i = 0; i < world.mounts.size(); ++i) {
        if (i != 2)
            world.mounts[i]->AddChild(Pointer<Engine::Group>(new Engine::Group()));
    }
    Frame(0.0f);
    EXPECT_EQ(scene->GetBatchedSpriteCount(), 0u);
    EXPECT_TRUE(mixed == Pixels());
}

} // namespace
