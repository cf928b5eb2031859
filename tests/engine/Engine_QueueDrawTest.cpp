// The render queue's draw order and what its drawing leaves behind, read
// back from the window.
#include "Engine_TestSupport.h"

#include "engine/Engine_Sprite.h"
#include "engine/Internal_RenderQueue.h"

#include <algorithm>
#include <iterator>

namespace {

using Core::Pointer;
using Engine::RenderItem;
using EngineTest::GLScene;
using EngineTest::Near;

Pointer<Renderer::ITexture> WhiteSheet(const char* name)
{
    // Two 8 x 8 cells: opaque white on the left, half-transparent grey on the right.
    std::vector<uint8_t> pixels(16 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = p[1] = p[2] = x < 8 ? 255 : static_cast<uint8_t>(40 + 20 * y);
            p[3] = x < 8 ? 255 : 128;
        }
    }
    return Renderer::CreateTexture(EngineTest::WritePng(name, 16, 8, pixels).c_str(), true);
}

struct Quad {
    float x, y, z, angle, w, h;
    int cell;
    Math::Color color;
};

class QueueDraw : public GLScene {
protected:
    // Draws the items as one view of the fixture's camera and viewport.
    void DrawView(std::vector<RenderItem> items)
    {
        Engine::RenderQueue& queue = scene->GetRenderQueue();
        scene->UpdateScene(0.0f);
        queue.SetCamera(camera);
        viewport->Begin(R());
        camera->Apply(R(), kSize, kSize);
        for (RenderItem& item : items)
            queue.Add(item);
        viewport->Clear(R());
        queue.Render();
        queue.Clear();
        camera->Restore(R());
        viewport->End(R());
    }

    static RenderItem SpriteItem(const Quad& q, const Pointer<Renderer::ITexture>& sheet)
    {
        RenderItem item;
        item.spriteQuad = 1;
        item.texture = sheet;
        item.group = 0;
        item.color = q.color;
        item.world = Math::Matrix4::Translation(q.x, q.y, q.z) * Math::Matrix4::RotationZ(q.angle) *
                     Math::Matrix4::Scale(q.w, q.h, 1.0f);
        const float u = 0.5f * static_cast<float>(q.cell);
        item.textureMatrix = Math::Matrix4::Translation(u, 0.0f, 0.0f) * Math::Matrix4::Scale(0.5f, 1.0f, 1.0f);
        return item;
    }

    // The quads drawn one by one as plain textured meshes, not as a run.
    void DrawOneByOne(const std::vector<Quad>& quads, const Pointer<Renderer::ITexture>& sheet)
    {
        const Engine::RenderQueue& queue = scene->GetRenderQueue();
        std::vector<RenderItem> single;
        for (const Quad& q : quads) {
            RenderItem item = SpriteItem(q, sheet);
            item.spriteQuad = 0;
            item.mesh = queue.GetUnitQuad();
            item.effect = queue.GetSpriteEffect();
            single.push_back(item);
        }
        queue.GetSpriteEffect()->SetTexture(1, sheet);
        DrawView(single);
    }

    std::vector<uint8_t> Pixels()
    {
        std::vector<uint8_t> bytes;
        R().ReadPixels(bytes);
        return bytes;
    }
};

// Sprite quads sharing an effect and a texture are drawn together. The
// result must be what drawing each one as a plain item of the unit quad
// with the sprite effect gives: the same pixels and the same renderer
// state afterwards.
TEST_F(QueueDraw, SpriteRunsLookLikeSpritesDrawnOneByOne)
{
    const Pointer<Renderer::ITexture> sheet = WhiteSheet("run.png");
    const Quad quads[] = {
        {-10.25f, 3.5f, 0.0f, 0.0f, 16.0f, 16.0f, 0, Math::Color(1.0f, 0.0f, 0.0f, 1.0f)},
        {-4.0f, 0.0f, 1.0f, 30.0f, 20.0f, 10.0f, 1, Math::Color(0.0f, 1.0f, 0.0f, 0.75f)},
        {6.5f, -7.25f, 2.0f, -45.0f, -12.0f, 12.0f, 0, Math::Color(0.2f, 0.4f, 1.0f, 0.5f)},
        {0.0f, 0.0f, 3.0f, 90.0f, 9.0f, -21.0f, 1, Math::Color(1.0f, 1.0f, 0.0f, 1.0f)},
        {20.0f, 20.0f, -1.0f, 10.0f, 8.0f, 8.0f, 0, Math::Color(1.0f, 1.0f, 1.0f, 0.3f)},
    };

    std::vector<RenderItem> batched;
    for (const Quad& q : quads)
        batched.push_back(SpriteItem(q, sheet));
    R().SetCurrentColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    DrawView(batched);
    const std::vector<uint8_t> together = Pixels();
    const Math::Matrix4 worldAfter = R().GetWorldMatrix();
    const Math::Matrix4 textureAfter = R().GetTextureMatrix(0);
    const Math::Color colorAfter = R().GetCurrentColor();
    EXPECT_FALSE(R().GetTexture(0));

    R().SetCurrentColor(Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    DrawOneByOne(std::vector<Quad>(std::begin(quads), std::end(quads)), sheet);
    const std::vector<uint8_t> oneByOne = Pixels();

    ASSERT_EQ(together.size(), oneByOne.size());
    size_t differing = 0;
    for (size_t i = 0; i < together.size(); ++i)
        differing += together[i] != oneByOne[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(worldAfter, R().GetWorldMatrix()) << "the last sprite's world matrix stays set";
    EXPECT_EQ(textureAfter, R().GetTextureMatrix(0));
    EXPECT_EQ(colorAfter, R().GetCurrentColor()) << "the technique gives the current colour back";
    EXPECT_EQ(colorAfter, Math::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FALSE(R().GetTexture(0));
}

// A run drawn together must match its sprites drawn one by one, whether the
// run shares one colour (drawn with the current colour), changes colour
// part-way, or is too long for 16-bit vertex indices. Quads far outside the
// view add no pixels, so long runs are compared with their visible sprites
// alone.
TEST_F(QueueDraw, SpriteRunColourAndLengthTable)
{
    const Pointer<Renderer::ITexture> sheet = WhiteSheet("runs.png");
    const Math::Color grey(0.5f, 0.25f, 1.0f, 0.75f);
    const Math::Color red(1.0f, 0.0f, 0.0f, 1.0f);
    const Quad shapes[] = {
        {-10.25f, 3.5f, 0.0f, 0.0f, 16.0f, 16.0f, 0, grey},
        {-4.0f, 0.0f, 1.0f, 30.0f, 20.0f, 10.0f, 1, grey},
        {6.5f, -7.25f, 2.0f, -45.0f, -12.0f, 12.0f, 0, grey},
        {0.0f, 0.0f, 3.0f, 90.0f, 9.0f, -21.0f, 1, grey},
    };
    const Quad away{5000.0f, 5000.0f, -2.0f, 0.0f, 4.0f, 4.0f, 0, grey};
    struct Case {
        const char* name;
        std::size_t hidden;   // quads far outside the view, queued first
        int recolour;         // index of the visible quad drawn red, or -1
    };
    const Case cases[] = {
        {"one colour", 0, -1},
        {"colour changes at the last sprite", 0, 3},
        {"colour changes at the second sprite", 0, 1},
        // 16,384 quads: the highest vertex index is 65,535.
        {"longest run for 16-bit indices", 16384 - 4, 2},
        {"one quad more", 16384 - 3, -1},
    };
    for (const Case& c : cases) {
        std::vector<Quad> visible(std::begin(shapes), std::end(shapes));
        if (c.recolour >= 0)
            visible[static_cast<std::size_t>(c.recolour)].color = red;
        std::vector<RenderItem> together(c.hidden, SpriteItem(away, sheet));
        for (const Quad& q : visible)
            together.push_back(SpriteItem(q, sheet));
        DrawView(together);
        const std::vector<uint8_t> batched = Pixels();

        DrawOneByOne(visible, sheet);
        const std::vector<uint8_t> oneByOne = Pixels();

        ASSERT_EQ(batched.size(), oneByOne.size()) << c.name;
        std::size_t differing = 0, lit = 0;
        for (std::size_t i = 0; i < batched.size(); ++i) {
            differing += batched[i] != oneByOne[i] ? 1 : 0;
            lit += oneByOne[i] != 0 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << c.name;
        EXPECT_GT(lit, 0u) << c.name;
    }
}

// Blended items are drawn from low to high world z whatever order they were
// queued in; the one with the highest z shows where they overlap.
TEST_F(QueueDraw, BlendedDrawOrderTable)
{
    const Pointer<Renderer::ITexture> sheet = WhiteSheet("order.png");
    const Pointer<Renderer::ITexture> other = WhiteSheet("order2.png");
    const Math::Color colors[3] = {Math::Color(1, 0, 0, 1), Math::Color(0, 1, 0, 1), Math::Color(0, 0, 1, 1)};
    struct Case {
        float z[3];
        bool mixedTextures;  // the middle one breaks the run of equal textures
        int top;             // index of the colour seen in the overlap
    };
    const Case cases[] = {
        {{5.0f, -3.0f, 0.0f}, false, 0},
        {{-3.0f, 5.0f, 0.0f}, false, 1},
        {{0.0f, -3.0f, 5.0f}, false, 2},
        {{5.0f, -3.0f, 0.0f}, true, 0},
        {{-3.0f, 0.0f, 5.0f}, true, 2},
        {{1.0f, 2.0f, -1.0f}, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<RenderItem> items;
        for (int i = 0; i < 3; ++i) {
            // Each is larger than the one before, so every colour shows somewhere.
            const float size = 8.0f + 8.0f * static_cast<float>(i);
            const Quad q{0.0f, 0.0f, c.z[i], 0.0f, size, size, 0, colors[i]};
            items.push_back(SpriteItem(q, c.mixedTextures && i == 1 ? other : sheet));
        }
        DrawView(items);
        const Math::Color& want = colors[c.top];
        EXPECT_TRUE(Near(At(0, 0), static_cast<int>(want.r * 255), static_cast<int>(want.g * 255),
                         static_cast<int>(want.b * 255)))
            << c.z[0] << " " << c.z[1] << " " << c.z[2];
    }
}

} // namespace
