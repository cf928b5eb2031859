// What the drawable leaves put into the render queue: layout, matrices,
// culling and the cases where nothing is submitted.
#include "Engine_TestSupport.h"

#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Lines.h"
#include "engine/Engine_ParticleSystem.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_Text.h"
#include "engine/Engine_TextRenderContext.h"
#include "renderer/Renderer_EngineEffects.h"

#include <algorithm>

namespace {

using Core::Pointer;
using Engine::RenderItem;
using EngineTest::GLScene;
using EngineTest::Near;

// Fixture for checking what leaves submit. Each test builds a subtree under the shared scene;
// Queue fills the render queue, and Blended or ScreenSpace reads it back. Tests clear the queue
// between stages so each check sees only one walk's items.
class LeafDraw : public GLScene {
protected:
    // The leaf's items after a walk against the camera's frustum.
    void Queue()
    {
        // Updating first makes world matrices and boxes match the local matrices the test has just
        // set.
        scene->UpdateScene(0.0f);
        scene->RenderView(camera, viewport);  // leaves the frustum of this view behind
        // Walks again against the frustum RenderView left, so the queue holds this view's items
        // when the test reads it.
        scene->Render(scene->GetCullingFrustum());
    }
    const std::vector<RenderItem>& Blended() { return scene->GetRenderQueue().GetBlendedItems(); }
    const std::vector<RenderItem>& ScreenSpace() { return scene->GetRenderQueue().GetScreenSpaceItems(); }
    void TearDown() override
    {
        // Clears items left by the last Queue before the base fixture tears the scene down.
        scene->GetRenderQueue().Clear();
        GLScene::TearDown();
    }
};

// A font with 8-pixel cells, line height 10, space advance 5 and every
// glyph advancing 8 with x offset 2 and spacing 3.
Pointer<Engine::BitmapFont> LayoutFont()
{
    // Entry 0 is given different values from the other 95. The layout cases treat a space as
    // advancing 5 and drawing nothing.
    std::vector<EngineTest::Glyph> glyphs(96, EngineTest::Glyph{8, 8, 8, 2, 3, 0});
    glyphs[0] = EngineTest::Glyph{0, 5, 0, 0, 0, 0};
    // A 128 x 128 all-white sheet, since only the layout is under test.
    return EngineTest::WriteFont("layout", 128, std::vector<uint8_t>(128 * 128 * 4, 255), {0, 0, 0, 8, 0, 0, 10, 0},
                                 glyphs);
}

// Each case builds a text, lays it out, and checks one character's quad at vertex 0 and at the
// opposite corner, vertex 2. It also checks that characters which only move the pen leave zeroed
// vertices.
TEST_F(LeafDraw, TextLayoutTable)
{
    const Pointer<Engine::BitmapFont> font = LayoutFont();
    struct Case {
        const char* text;
        size_t character;  // whose quad is looked at
        float x, y;        // its first corner
    };
    // Worked tab case: four space advances of 5 give 20, then spacing 3 minus offset 2 gives 21.
    // Worked " A" case: 5 + 3 - 2 = 6.
    const Case cases[] = {
        {"A", 0, -2.0f, 0.0f},     // the first glyph starts at -(x offset), spacing ignored
        {"AB", 1, 6.0f, 0.0f},     // 8 - 3 after A, then + 3 before B, - 2 offset
        {"A\nB", 2, -2.0f, -10.0f},  // one line lower, back at x 0
        {"A\rB", 2, 6.0f, 0.0f},   // a carriage return alone moves nothing
        {"\tA", 1, 21.0f, 0.0f},   // four space advances, then the spacing
        {" A", 1, 6.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Pointer<Engine::Text> text(new Engine::Text(c.text, false));
        text->SetFont(font);
        float minX, minY, maxX, maxY;
        ASSERT_TRUE(text->BuildMesh(minX, minY, maxX, maxY)) << c.text;
        const std::vector<Math::Vector3D>& v = text->GetMesh()->GetVertices();
        // Every character gets six vertices, even newlines, tabs and spaces, so a character's quad
        // starts at six times its position in the string.
        ASSERT_EQ(v.size(), 6 * std::string(c.text).size()) << c.text;
        EXPECT_EQ(v[6 * c.character], Math::Vector3D(c.x, c.y, 0.0f)) << c.text;
        // Vertex 2 is a full 8-unit cell up and right of vertex 0.
        EXPECT_EQ(v[6 * c.character + 2], Math::Vector3D(c.x + 8.0f, c.y + 8.0f, 0.0f)) << c.text;
        // Characters that only move the pen keep their six vertices at the origin.
        const std::vector<Engine::Mesh::TexCoord>& uv = text->GetMesh()->GetTexCoords();
        for (size_t i = 0; c.text[i] != '\0'; ++i) {
            // Skips visible glyphs, so only the four pen-moving characters are checked for zero
            // positions and texture coordinates.
            if (std::string("\n\r\t ").find(c.text[i]) == std::string::npos)
                continue;
            for (size_t k = 6 * i; k < 6 * i + 6; ++k) {
                EXPECT_EQ(v[k], Math::Vector3D()) << c.text << " character " << i;
                EXPECT_TRUE(uv[k].u == 0.0f && uv[k].v == 0.0f) << c.text << " character " << i;
            }
        }
    }
}

TEST_F(LeafDraw, TextSubmitsNothingWhenEmptyOrOutsideUnlessScreenSpace)
{
    const Pointer<Engine::BitmapFont> font = LayoutFont();
    Pointer<Engine::Text> text(new Engine::Text("AB", false));
    text->SetFont(font);
    Pointer<Engine::TransformationGroup> mount = Mount(0.0f, 0.0f);
    mount->AddChild(text);
    Queue();
    ASSERT_EQ(Blended().size(), 1u);
    scene->GetRenderQueue().Clear();
    // Copy kept to show that emptying the text leaves the last built quads in the mesh.
    const std::vector<Math::Vector3D> before = text->GetMesh()->GetVertices();

    text->SetText("");
    Queue();
    EXPECT_TRUE(Blended().empty()) << "an empty text";
    EXPECT_EQ(text->GetMesh()->GetVertices(), before) << "the mesh keeps the last draw's quads";
    scene->GetRenderQueue().Clear();

    text->SetText("AB");
    // 500 units right is far outside the view, so the walk culls every quad.
    mount->SetLocalMatrix(Math::Matrix4::Translation(500.0f, 0.0f, 0.0f));
    Queue();
    EXPECT_TRUE(Blended().empty()) << "every quad outside the frustum";
    scene->GetRenderQueue().Clear();

    // Same far position, but as a screen-space object the text is queued without culling.
    text->SetHUDObject(true);
    Queue();
    EXPECT_EQ(ScreenSpace().size(), 1u) << "screen space is never culled";
}

// A one-cell sheet whose left half is red and right half green.
Pointer<Renderer::ITexture> HalfSheet()
{
    // Row-major RGBA: i % 8 is the column, so columns 0 to 3 are red, 4 to 7 green, and all are
    // opaque.
    std::vector<uint8_t> pixels(8 * 8 * 4);
    for (int i = 0; i < 64; ++i) {
        uint8_t* p = &pixels[static_cast<size_t>(i) * 4];
        p[0] = i % 8 < 4 ? 255 : 0;
        p[1] = i % 8 < 4 ? 0 : 255;
        p[2] = 0;
        p[3] = 255;
    }
    return Renderer::CreateTexture(EngineTest::WritePng("half.png", 8, 8, pixels).c_str(), false);
}

// Builds a one-animation sprite that shows a single frame of cell size w x h, at the given column
// of row 0.
Pointer<Engine::Sprite> SheetSprite(const Pointer<Renderer::ITexture>& sheet, unsigned column, int w, int h)
{
    std::vector<Engine::SpriteFrame> frames = {{column, 0, 0.1f}};
    Pointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(sheet, w, h, frames));
    return Pointer<Engine::Sprite>(new Engine::Sprite({animation}));
}

TEST_F(LeafDraw, FlippedSpriteIsMirroredWithTheSameBox)
{
    Pointer<Engine::Sprite> sprite = SheetSprite(HalfSheet(), 0, 8, 8);
    Mount(0.0f, 0.0f)->AddChild(sprite);
    RenderFrame();
    // Unflipped, the left of the sprite shows red and the right shows green.
    EXPECT_TRUE(Near(At(-2, 0), 255, 0, 0));
    EXPECT_TRUE(Near(At(2, 0), 0, 255, 0));
    const Math::BoundingBox plain = sprite->ComputeWorldBox();

    sprite->SetFlipHorizontal(true);
    RenderFrame();
    EXPECT_TRUE(Near(At(-2, 0), 0, 255, 0)) << "mirrored";
    EXPECT_TRUE(Near(At(2, 0), 255, 0, 0));
    const Math::BoundingBox flipped = sprite->ComputeWorldBox();
    // Gives the smallest or largest coordinate of the eight corners on one axis; the first corner
    // replaces the plus or minus 1e9 seed. Comparing extents keeps the check true whatever order
    // the corners come in.
    auto extent = [](const Math::BoundingBox& box, int axis, bool high) {
        float v = high ? -1e9f : 1e9f;
        for (const Math::Vector3D& c : box.corners) {
            const float x = axis == 0 ? c.x : axis == 1 ? c.y : c.z;
            v = high ? std::max(v, x) : std::min(v, x);
        }
        return v;
    };
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(extent(flipped, axis, false), extent(plain, axis, false)) << axis;
        EXPECT_EQ(extent(flipped, axis, true), extent(plain, axis, true)) << axis;
    }
}

TEST_F(LeafDraw, SpriteFrameCellUsesTheLowEightBitsAndScreenSpaceIsNeverCulled)
{
    // A 16 x 8 sheet: cells of 8 x 8 are half the sheet wide.
    std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    const Pointer<Renderer::ITexture> sheet =
        Renderer::CreateTexture(EngineTest::WritePng("cells.png", 16, 8, pixels).c_str(), false);
    // Column 300 keeps its low eight bits: 300 - 256 = 44, which the texture-matrix checks below
    // rely on.
    Pointer<Engine::Sprite> sprite = SheetSprite(sheet, 300, 8, 8);
    Pointer<Engine::TransformationGroup> mount = Mount(0.0f, 0.0f);
    mount->AddChild(sprite);
    Queue();
    ASSERT_EQ(Blended().size(), 1u);
    // An 8-pixel cell is half of the 16-pixel sheet, so u is scaled by 0.5 and shifted by 0.5 per
    // column: 0.5 * 44 = 22.
    EXPECT_FLOAT_EQ(Blended()[0].textureMatrix.m[12], 0.5f * 44.0f) << "column 300 is column 44";
    EXPECT_FLOAT_EQ(Blended()[0].textureMatrix.m[0], 0.5f);
    scene->GetRenderQueue().Clear();

    // 5000 units up is far outside the view.
    mount->SetLocalMatrix(Math::Matrix4::Translation(0.0f, 5000.0f, 0.0f));
    Queue();
    EXPECT_TRUE(Blended().empty()) << "culled";
    sprite->SetHUDObject(true);
    Queue();
    EXPECT_EQ(ScreenSpace().size(), 1u) << "screen space is never culled";
}

TEST_F(LeafDraw, SelectingTheCurrentFrameOnlyClearsTheEndFlag)
{
    // Three frames of zero duration and a null sheet, since only frame indices and the end flag
    // are under test.
    std::vector<Engine::SpriteFrame> frames(3, Engine::SpriteFrame{0, 0, 0.0f});
    Pointer<Engine::SpriteAnimation> three(new Engine::SpriteAnimation(nullptr, 8, 8, frames));
    Pointer<Engine::Sprite> once(new Engine::Sprite({three}));
    once->SetLoop(false);
    once->Play(true);
    // Three updates run the non-looping animation to its end, leaving the index at the last frame,
    // 2.
    for (int i = 0; i < 3; ++i)
        once->Update(0.01f);
    ASSERT_TRUE(once->IsEndOfAnimation());
    once->SetCurrentFrameIndex(3, true);
    EXPECT_TRUE(once->IsEndOfAnimation()) << "an index equal to the count changes nothing";
    EXPECT_EQ(once->GetCurrentFrameIndex(), 2);
    // Frame 2 is already current, so the index stays and only the end flag is cleared.
    once->SetCurrentFrameIndex(2, false);
    EXPECT_FALSE(once->IsEndOfAnimation());
    EXPECT_EQ(once->GetCurrentFrameIndex(), 2);
}

TEST_F(LeafDraw, ParticleQuadsTurnAndFollowTheirOwnerOnlyInLocalCoordinates)
{
    std::vector<uint8_t> white(16 * 8 * 4, 255);
    const Pointer<Renderer::ITexture> texture =
        Renderer::CreateTexture(EngineTest::WritePng("p16x8.png", 16, 8, white).c_str(), false);
    Pointer<Engine::ParticleSystem> particles(new Engine::ParticleSystem(texture, 1));
    particles->SetBoundingSize(100.0f);
    // One particle set by hand; the corner check below expects a quarter turn from it.
    particles->GetParticles()[0] = Engine::ParticleQuad{0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 90.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    Pointer<Engine::TransformationGroup> owner = Mount(7.0f, 0.0f);
    owner->AddChild(particles);

    Queue();
    ASSERT_EQ(Blended().size(), 1u);
    // Bottom-left corner (-8, -4) turned a quarter towards y.
    const Math::Vector3D corner = particles->GetMesh()->GetVertices()[0];
    // A quarter turn maps (x, y) to (-y, x), so (-8, -4) becomes (4, -8). The 16 x 8 texture gives
    // the half sizes 8 and 4.
    EXPECT_NEAR(corner.x, 4.0f, 1e-4f);
    EXPECT_NEAR(corner.y, -8.0f, 1e-4f);
    EXPECT_EQ(Blended()[0].world, Math::Matrix4::Translation(7.0f, 0.0f, 0.0f)) << "moved with the owner";
    scene->GetRenderQueue().Clear();

    // With local coordinates off, the item's world matrix is the identity and no longer follows
    // the owner's translation.
    particles->SetUseLocalCoordinates(false);
    Queue();
    ASSERT_EQ(Blended().size(), 1u);
    EXPECT_EQ(Blended()[0].world, Math::Matrix4()) << "already in world coordinates";
    scene->GetRenderQueue().Clear();

    // Moving the owner far away still culls the particles.
    owner->SetLocalMatrix(Math::Matrix4::Translation(0.0f, 9000.0f, 0.0f));
    Queue();
    EXPECT_TRUE(Blended().empty()) << "culled with its owner";
    particles->SetHUDObject(true);
    Queue();
    EXPECT_EQ(ScreenSpace().size(), 1u) << "screen space is never culled";
}

TEST_F(LeafDraw, HiddenGroupStillDrawsItsChildrenAndEmptyLinesSubmitNothing)
{
    Pointer<Engine::Lines> lines(new Engine::Lines());
    lines->AddLine(Math::Vector3D(0.0f, 0.0f, 0.0f), Math::Vector3D(1.0f, 0.0f, 0.0f));
    Pointer<Engine::Lines> empty(new Engine::Lines());
    Pointer<Engine::TransformationGroup> group = Mount(0.0f, 0.0f);
    group->AddChild(lines);
    group->AddChild(empty);

    // Per the expectation, this hides only the group itself and its children still draw. The empty
    // Lines adds no item, which leaves one.
    group->SetVisible(false, false);
    Queue();
    EXPECT_EQ(Blended().size(), 1u) << "only the group's own flag is cleared; the empty list adds nothing";
    scene->GetRenderQueue().Clear();

    // With true as the second argument, the children are hidden as well and nothing is queued.
    group->SetVisible(false, true);
    Queue();
    EXPECT_TRUE(Blended().empty());
}

TEST_F(LeafDraw, EachViewCullsAgainstItsOwnCamera)
{
    Pointer<Engine::Sprite> sprite = SheetSprite(HalfSheet(), 0, 8, 8);
    Mount(300.0f, 0.0f)->AddChild(sprite);
    // A second camera on its own mount at x 300, added to the scene so UpdateScene places it.
    Pointer<Engine::Camera> second(new Engine::Camera(90.0f, 1.0f, 1000.0f));
    Pointer<Engine::TransformationGroup> secondMount(new Engine::TransformationGroup());
    // Looks at x 300 through the right half of the window.
    secondMount->SetLocalMatrix(Math::Matrix4::Translation(300.0f, 0.0f, kSize / 2.0f));
    secondMount->AddChild(second);
    scene->AddChild(secondMount);

    // One update serves both views, and each RenderHalf culls against the camera it is given.
    scene->UpdateScene(0.0f);
    RenderHalf(0, camera);
    RenderHalf(1, second);
    // The right half's centre is a quarter of the window right of its centre.
    EXPECT_TRUE(Near(At(kSize / 4 - 2, 0), 255, 0, 0)) << "seen by the second view";
    EXPECT_TRUE(Near(At(kSize / 4 + 2, 0), 0, 255, 0));
    // The first camera at x 0 culls the sprite at x 300, so its half stays black there.
    EXPECT_TRUE(Near(At(-kSize / 4, 0), 0, 0, 0)) << "the first view sees nothing there";
}

TEST_F(LeafDraw, ViewportsAndClearScreenGiveTheRendererStateBack)
{
    // The scissor and viewport chosen here differ from anything the engine sets, so a restore to
    // them can be told apart from a reset to defaults.
    Renderer::ScissorState scissor;
    scissor.x = 3;
    scissor.y = 4;
    scissor.width = 20;
    scissor.height = 10;
    scissor.enabled = false;
    R().SetScissor(scissor);
    R().SetViewport(Renderer::ViewportRect(1, 2, 30, 40, 0.0f, 1.0f));

    auto same = [&](const char* what) {
        Renderer::ScissorState now;
        R().GetScissor(now);
        EXPECT_EQ(now.x, 3) << what;
        EXPECT_EQ(now.width, 20) << what;
        EXPECT_FALSE(now.enabled) << what;
        const Renderer::ViewportRect v = R().GetViewport();
        EXPECT_EQ(v.x, 1) << what;
        EXPECT_EQ(v.y, 2) << what;
        EXPECT_EQ(v.width, 30) << what;
        EXPECT_EQ(v.height, 40) << what;
    };
    Pointer<Engine::Viewport> view(new Engine::Viewport(8, 8, 16, 16, 0));
    // Inside Begin, the scissor is on and starts at the viewport's x of 8.
    view->Begin(R());
    Renderer::ScissorState inside;
    R().GetScissor(inside);
    EXPECT_TRUE(inside.enabled);
    EXPECT_EQ(inside.x, 8);
    view->Clear(R());
    view->End(R());
    same("after a viewport");
    scene->ClearScreen(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    same("after ClearScreen");
    // Puts the full-window viewport back for the checks that follow.
    R().SetViewport(Renderer::ViewportRect(0, 0, kSize, kSize, 0.0f, 1.0f));

    // No background: nothing is queued for the viewport.
    viewport->DrawBackground();
    EXPECT_TRUE(scene->GetRenderQueue().GetViewportScreenObjects().empty());

    // A camera of 45 degrees over a 1024 x 768 view.
    Pointer<Engine::Camera> wide(new Engine::Camera(45.0f, 1.0f, 500.0f));
    // Saved so the test can check that Restore puts the projection back.
    const Math::Matrix4 projection = R().GetProjectionMatrix();
    wide->Apply(R(), 1024, 768);
    // The expected matrix pairs the 1024 / 768 aspect with the camera's 45 degrees, 1 and 500.
    EXPECT_EQ(R().GetProjectionMatrix(), Math::Matrix4::Perspective(45.0f, 1024.0f / 768.0f, 1.0f, 500.0f));
    wide->Restore(R());
    EXPECT_EQ(R().GetProjectionMatrix(), projection);
}

TEST_F(LeafDraw, ResetReleasesTheContextsEffectAndTexture)
{
    Pointer<Engine::TextRenderContext> context(new Engine::TextRenderContext());
    const Pointer<Renderer::Effect> effect = Renderer::CreateScreenObjectEffect();
    const Pointer<Renderer::ITexture> texture = HalfSheet();
    context->effect = effect;
    context->texture = texture;
    // Counts are taken while the context holds its references, so Reset must drop exactly one of
    // each.
    const int effectCount = effect->GetRefCount();
    const int textureCount = texture->GetRefCount();
    // A non-zero vertex shows that Reset also zeroes the vertex array.
    context->vertices[2] = Math::Vector3D(1.0f, 2.0f, 3.0f);
    context->Reset();
    EXPECT_FALSE(context->HasEffect());
    EXPECT_FALSE(context->GetTexture());
    EXPECT_EQ(effect->GetRefCount(), effectCount - 1);
    EXPECT_EQ(texture->GetRefCount(), textureCount - 1);
    EXPECT_EQ(context->vertices[2], Math::Vector3D());
    // After Reset the colour is opaque black.
    EXPECT_EQ(context->GetColor(), Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
}

} // namespace
