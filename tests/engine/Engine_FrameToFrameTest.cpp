// What a scene carries from one frame to the next: world boxes and culling
// follow every change of a matrix, an animation or the camera exactly as a
// scene meeting that state for the first time would have them.
#include "Engine_TestSupport.h"

#include "core/Core_Memory.h"
#include "engine/Engine_Sprite.h"
#include "math/Math_PointTransform.h"

#include <cstring>

namespace {

using Core::Pointer;
using EngineTest::GLScene;

bool SameBits(const void* a, const void* b, std::size_t size)
{
    return std::memcmp(a, b, size) == 0;
}

bool SameCorners(const Math::BoundingBox& a, const Math::BoundingBox& b)
{
    return SameBits(a.corners, b.corners, sizeof(a.corners));
}

// Where a sprite's group stands, around the 64 x 64 view of the fixture
// (x and y from -32 to 32 at z = 0).
const Math::Matrix4 kPlaces[] = {
    Math::Matrix4::Translation(0.0f, 0.0f, 0.0f),
    // The box's left face lies on the view's right edge at z = 0.
    Math::Matrix4::Translation(36.0f, 0.0f, 0.0f),
    Math::Matrix4::Translation(-36.0f, 0.0f, 0.0f),
    Math::Matrix4::Translation(0.0f, 36.0f, 0.0f),
    Math::Matrix4::Translation(0.0f, -36.5f, 0.0f),
    Math::Matrix4::Translation(37.0f, 37.0f, 0.0f),
    Math::Matrix4::Translation(300.0f, 0.0f, 0.0f),
    // Turned: a corner pokes into the view while the centre is out.
    Math::Matrix4::Translation(37.0f, 0.0f, 0.0f) * Math::Matrix4::RotationZ(45.0f),
    Math::Matrix4::Translation(-20.0f, 10.0f, 0.0f) * Math::Matrix4::RotationZ(-30.0f),
    // Stretched into the view from far outside, and squashed flat.
    Math::Matrix4::Translation(60.0f, 0.0f, 0.0f) * Math::Matrix4::Scale(8.0f, 0.25f, 1.0f),
    Math::Matrix4::Translation(10.0f, 0.0f, 0.0f) * Math::Matrix4::Scale(0.0f, 1.0f, 1.0f),
    // Collapsed to a point, in the view and out of it.
    Math::Matrix4::Translation(5.0f, 5.0f, 0.0f) * Math::Matrix4::Scale(0.0f, 0.0f, 0.0f),
    Math::Matrix4::Translation(50.0f, 5.0f, 0.0f) * Math::Matrix4::Scale(0.0f, 0.0f, 0.0f),
    // Behind the camera and beyond its far plane.
    Math::Matrix4::Translation(0.0f, 0.0f, 40.0f),
    Math::Matrix4::Translation(0.0f, 0.0f, -2000.0f),
};
const int kPlaceCount = static_cast<int>(sizeof(kPlaces) / sizeof(kPlaces[0]));

class FrameToFrame : public GLScene {
protected:
    void TearDown() override
    {
        if (scene)
            scene->GetRenderQueue().Clear();
        GLScene::TearDown();
    }
};

TEST_F(FrameToFrame, SpritesAreCulledAndQueuedAsAFreshLookWouldHaveThem)
{
    std::vector<uint8_t> pixels(8 * 8 * 4, 255);
    const Pointer<Renderer::ITexture> sheet =
        Renderer::CreateTexture(EngineTest::WritePng("frames.png", 8, 8, pixels).c_str(), false);
    const std::vector<Engine::SpriteFrame> frames = {{0, 0, 0.1f}};
    // Two frame sizes: changing the animation changes the box.
    const Pointer<Engine::SpriteAnimation> small(new Engine::SpriteAnimation(sheet, 8, 8, frames));
    const Pointer<Engine::SpriteAnimation> wide(new Engine::SpriteAnimation(sheet, 24, 4, frames));

    std::vector<Pointer<Engine::TransformationGroup>> mounts;
    std::vector<Pointer<Engine::Sprite>> sprites;
    for (int i = 0; i < kPlaceCount; ++i) {
        mounts.push_back(Mount(0.0f, 0.0f));
        sprites.push_back(Pointer<Engine::Sprite>(new Engine::Sprite({small, wide})));
        mounts.back()->AddChild(sprites.back());
    }

    // Each step: the camera's x, how far every sprite moves along the
    // places, and the animation. Repeated steps find everything unchanged;
    // others change one thing, or go back to an earlier state.
    struct Step {
        float cameraX;
        int shift;
        int animation;
    };
    const Step steps[] = {
        {0.0f, 0, 0}, {0.0f, 0, 0}, {40.0f, 0, 0}, {40.0f, 0, 0}, {0.0f, 0, 0},  {0.0f, 1, 0},  {0.0f, 1, 0},
        {0.0f, 0, 0}, {0.0f, 0, 1}, {0.0f, 0, 1},  {0.0f, 0, 0},  {-3.5f, 2, 1}, {-3.5f, 2, 1}, {0.0f, 0, 0},
    };
    int drawnAndCulled = 0;
    for (std::size_t s = 0; s < sizeof(steps) / sizeof(steps[0]); ++s) {
        const Step& step = steps[s];
        SCOPED_TRACE("step " + std::to_string(s));
        cameraMount->SetLocalMatrix(Math::Matrix4::Translation(step.cameraX, 0.0f, kSize / 2.0f));
        for (int i = 0; i < kPlaceCount; ++i) {
            mounts[static_cast<std::size_t>(i)]->SetLocalMatrix(kPlaces[(i + step.shift) % kPlaceCount]);
            sprites[static_cast<std::size_t>(i)]->SetCurrentAnimationIndex(step.animation, false);
        }
        scene->UpdateScene(0.0f);
        scene->RenderView(camera, viewport);
        // Walk again against the frustum just used, to read what is queued.
        scene->Render(scene->GetCullingFrustum());

        // The same state computed from nothing kept.
        std::vector<Math::Matrix4> expected;
        int culled = 0;
        for (int i = 0; i < kPlaceCount; ++i) {
            const Engine::Sprite& sprite = *sprites[static_cast<std::size_t>(i)];
            const Engine::SpriteAnimation& animation = step.animation == 0 ? *small : *wide;
            const Math::Matrix4 world =
                mounts[static_cast<std::size_t>(i)]->GetStoredWorldMatrix() *
                Math::Matrix4::Scale(static_cast<float>(animation.GetFrameWidth()),
                                     static_cast<float>(animation.GetFrameHeight()), 1.0f);
            Math::BoundingBox box = sprite.GetBoundingVolume().GetLocalBox();
            Math::TransformPoints(world, sprite.GetBoundingVolume().GetLocalBox().corners, box.corners,
                                  Math::BoundingBox::CORNER_COUNT);
            EXPECT_TRUE(SameCorners(sprite.GetBoundingVolume().GetWorldBox(), box)) << "sprite " << i;
            if (camera->GetFrustum().ClassifyBox(box) == Math::OUTSIDE)
                ++culled;
            else
                expected.push_back(world);
        }
        const std::vector<Engine::RenderItem>& items = scene->GetRenderQueue().GetBlendedItems();
        ASSERT_EQ(items.size(), expected.size());
        for (std::size_t k = 0; k < items.size(); ++k)
            EXPECT_TRUE(SameBits(&items[k].world, &expected[k], sizeof(Math::Matrix4))) << "item " << k;
        scene->GetRenderQueue().Clear();
        if (culled > 0 && !expected.empty())
            ++drawnAndCulled;
    }
    EXPECT_EQ(drawnAndCulled, static_cast<int>(sizeof(steps) / sizeof(steps[0])))
        << "every step draws some sprites and culls others";
}

TEST_F(FrameToFrame, GroupBoxesTakeInTheirChildrenAsAFreshTreeDoes)
{
    // A group holding a group: the child's box is merged into the parent's
    // on every update, so the parent's box must start from its own again.
    Pointer<Engine::TransformationGroup> parent = Mount(2.0f, 0.0f);
    Pointer<Engine::TransformationGroup> child(new Engine::TransformationGroup());
    parent->AddChild(child);

    const Math::Matrix4 parentPlaces[] = {Math::Matrix4::Translation(2.0f, 0.0f, 0.0f),
                                          Math::Matrix4::Translation(2.0f, 0.0f, 0.0f) *
                                              Math::Matrix4::RotationZ(30.0f)};
    const Math::Matrix4 childPlaces[] = {Math::Matrix4::Translation(100.0f, 0.0f, 0.0f),
                                         Math::Matrix4::Translation(1.0f, 0.0f, 0.0f),
                                         Math::Matrix4::Translation(0.0f, -50.0f, 3.0f)};
    // Parent place, child place: the child moves out, back in, and out
    // another way; the parent turns under a child that stays.
    const int steps[][2] = {{0, 0}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {1, 1}, {1, 1}, {0, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE("parent " + std::to_string(step[0]) + ", child " + std::to_string(step[1]));
        parent->SetLocalMatrix(parentPlaces[step[0]]);
        child->SetLocalMatrix(childPlaces[step[1]]);
        scene->UpdateScene(0.0f);

        Pointer<Engine::TransformationGroup> root(new Engine::TransformationGroup());
        Pointer<Engine::TransformationGroup> freshParent(new Engine::TransformationGroup());
        Pointer<Engine::TransformationGroup> freshChild(new Engine::TransformationGroup());
        root->AddChild(freshParent);
        freshParent->AddChild(freshChild);
        freshParent->SetLocalMatrix(parentPlaces[step[0]]);
        freshChild->SetLocalMatrix(childPlaces[step[1]]);
        root->Update(0.0f);

        EXPECT_TRUE(SameCorners(parent->GetBoundingVolume().GetWorldBox(),
                                freshParent->GetBoundingVolume().GetWorldBox()));
        EXPECT_TRUE(SameCorners(child->GetBoundingVolume().GetWorldBox(),
                                freshChild->GetBoundingVolume().GetWorldBox()));
    }
}

TEST_F(FrameToFrame, WarmFramesAllocateNothingToDraw)
{
    std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    const Pointer<Renderer::ITexture> sheet =
        Renderer::CreateTexture(EngineTest::WritePng("warm.png", 16, 8, pixels).c_str(), false);
    const std::vector<Engine::SpriteFrame> frames = {{0, 0, 0.02f}, {1, 0, 0.02f}};
    const Pointer<Engine::SpriteAnimation> walk(new Engine::SpriteAnimation(sheet, 8, 8, frames));

    // Sprites that move every frame, in and out of the view, animated,
    // tinted apart (a run with a colour per sprite), flipped, and one in
    // screen space.
    const int kSprites = 12;
    std::vector<Pointer<Engine::TransformationGroup>> mounts;
    for (int i = 0; i < kSprites; ++i) {
        mounts.push_back(Mount(0.0f, 0.0f));
        Pointer<Engine::Sprite> sprite(new Engine::Sprite({walk}));
        sprite->Play(true);
        sprite->SetModulationColor(Math::Color(1.0f, i % 2 ? 0.5f : 1.0f, 1.0f, 1.0f));
        sprite->SetFlipHorizontal(i % 3 == 0);
        sprite->SetHUDObject(i == kSprites - 1);
        mounts.back()->AddChild(sprite);
    }
    auto frame = [&](int f) {
        for (int i = 0; i < kSprites; ++i) {
            const float x = static_cast<float>((f * 7 + i * 11) % 90 - 45);
            const float y = static_cast<float>((f * 3 + i * 5) % 40 - 20);
            mounts[static_cast<std::size_t>(i)]->SetLocalMatrix(Math::Matrix4::Translation(x, y, 0.0f));
        }
        scene->UpdateScene(1.0f / 60.0f);
        scene->RenderView(camera, viewport);
        R().Present();
    };
    // Every place and frame of the cycle is met once before counting.
    const int kCycle = 90;
    for (int f = 0; f < kCycle; ++f)
        frame(f);
    const std::uint64_t before = Core::GetThreadAllocationCount();
    for (int f = 0; f < kCycle; ++f)
        frame(f);
    EXPECT_EQ(Core::GetThreadAllocationCount() - before, 0u);
}

} // namespace
