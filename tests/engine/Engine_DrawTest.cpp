// What the scene graph draws through a camera into a viewport, read back
// from the window.
#include "Engine_TestSupport.h"

#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Lines.h"
#include "engine/Engine_Mesh.h"
#include "engine/Engine_ParticleSystem.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_Text.h"
#include "engine/Engine_TextureFolder.h"
#include "core/Core_MemoryFile.h"
#include "pal/PAL_Executable.h"
#include "renderer/Renderer_Effect.h"
#include "renderer/Renderer_EngineEffects.h"

namespace {

using Core::Pointer;
using EngineTest::GLScene;
using EngineTest::Near;

// The returned pointer is kept only so that registration runs during static initialisation; gtest
// owns the environment and sets it up before any test.
static ::testing::Environment* const g_scratch =
    ::testing::AddGlobalTestEnvironment(new EngineTest::ScratchBoxes());

// A sheet of two 8 x 8 cells: red on the left, green on the right.
Pointer<Renderer::ITexture> TwoCellSheet()
{
    std::vector<uint8_t> pixels(16 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Rows are 16 pixels of 4 bytes each, so pixel (9, 2) starts at byte (2 * 16 + 9) * 4
            // = 164. Columns 0 to 7 form the red cell and 8 to 15 the green one.
            uint8_t* p = &pixels[static_cast<size_t>(y * 16 + x) * 4];
            p[0] = x < 8 ? 255 : 0;
            p[1] = x < 8 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    }
    const std::string path = EngineTest::WritePng("sheet.png", 16, 8, pixels);
    return Renderer::CreateTexture(path.c_str(), true);
}

Pointer<Engine::Sprite> MakeSprite(const Pointer<Renderer::ITexture>& sheet, unsigned column)
{
    // There is a single frame, so the sprite always shows that one 8 x 8 cell: column 0 is red and
    // column 1 green.
    std::vector<Engine::SpriteFrame> frames = {{column, 0, 0.1f}};
    Pointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation(sheet, 8, 8, frames));
    return Pointer<Engine::Sprite>(new Engine::Sprite({animation}));
}

TEST_F(GLScene, SpriteShowsItsFrameCellAtItsPlace)
{
    const Pointer<Renderer::ITexture> sheet = TwoCellSheet();
    Pointer<Engine::TransformationGroup> mount = Mount(10.0f, 5.0f);
    mount->AddChild(MakeSprite(sheet, 1));
    RenderFrame();

    // The checks fit an 8 x 8 quad centred on the mount at (10, 5), spanning x 6 to 14 and y 1 to
    // 9.
    EXPECT_TRUE(Near(At(10, 5), 0, 255, 0)) << "cell 1 is the green one";
    EXPECT_TRUE(Near(At(7, 2), 0, 255, 0));
    EXPECT_TRUE(Near(At(0, 0), 0, 0, 0)) << "outside the quad the clear colour stays";
    EXPECT_TRUE(Near(At(10, 12), 0, 0, 0)) << "the quad is the frame's 8 pixels high";
}

TEST_F(GLScene, SpriteIsTintedAndCulledOutsideTheView)
{
    const Pointer<Renderer::ITexture> sheet = TwoCellSheet();
    Pointer<Engine::Sprite> tinted = MakeSprite(sheet, 0);
    tinted->SetModulationColor(Math::Color(0.5f, 1.0f, 1.0f, 1.0f));
    Mount(-10.0f, -10.0f)->AddChild(tinted);
    Pointer<Engine::Sprite> far = MakeSprite(sheet, 0);
    Mount(500.0f, 0.0f)->AddChild(far);

    RenderFrame();
    // Red 255 times 0.5 gives about 128; the tolerance of 10 absorbs rounding.
    EXPECT_TRUE(Near(At(-10, -10), 128, 0, 0, 10)) << "red modulated by 0.5";

    // Walk the tree again against the same frustum and look at the queue.
    scene->Render(scene->GetCullingFrustum());
    // Culling leaves only the tinted sprite among the blended items; clearing the queue afterwards
    // keeps these items out of any later frame.
    EXPECT_EQ(scene->GetRenderQueue().GetBlendedItems().size(), 1u) << "the far sprite is culled";
    scene->GetRenderQueue().Clear();
}

TEST_F(GLScene, BlendedItemsDrawFromLowToHighZ)
{
    // Two overlapping sprites: red at z 5 added first, green at z -3 second.
    const Pointer<Renderer::ITexture> sheet = TwoCellSheet();
    Pointer<Engine::TransformationGroup> front(new Engine::TransformationGroup());
    // Scaled by 2 and by 4, the red quad is 16 pixels wide before perspective and the green one
    // 32, so (12, 12) lies outside red but inside green.
    front->SetLocalMatrix(Math::Matrix4::Translation(0.0f, 0.0f, 5.0f) * Math::Matrix4::Scale(2.0f, 2.0f, 1.0f));
    front->AddChild(MakeSprite(sheet, 0));
    Pointer<Engine::TransformationGroup> back(new Engine::TransformationGroup());
    back->SetLocalMatrix(Math::Matrix4::Translation(0.0f, 0.0f, -3.0f) * Math::Matrix4::Scale(4.0f, 4.0f, 1.0f));
    back->AddChild(MakeSprite(sheet, 1));
    // Front is added before back, so the expected colours depend on sorting by z, not on insertion
    // order.
    scene->AddChild(front);
    scene->AddChild(back);
    RenderFrame();

    EXPECT_TRUE(Near(At(0, 0), 255, 0, 0)) << "z 5 is drawn last, over z -3";
    EXPECT_TRUE(Near(At(12, 12), 0, 255, 0)) << "the larger green quad shows around it";
}

TEST_F(GLScene, TextInASmallFontDrawsItsGlyphCell)
{
    // A 128 x 128 atlas of 8-pixel cells; only 'A' (row 3, column 3) is inked.
    std::vector<uint8_t> pixels(128 * 128 * 4, 0);
    // Rows and columns 24 to 31 form the fourth 8-pixel cell in each direction. 'A' is glyph 65 -
    // 32 = 33, and placing glyph 33 at row 3, column 3 puts ten glyphs in each row of the grid.
    for (int y = 24; y < 32; ++y) {
        for (int x = 24; x < 32; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>(y * 128 + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    }
    // Going by the field order the metrics test spells out, each glyph is 8 wide, advances 8 and
    // is 8 high. The fourth header value is the cell size and the seventh the line height.
    std::vector<EngineTest::Glyph> glyphs(96, EngineTest::Glyph{8, 8, 8, 0, 0, 0});
    Pointer<Engine::BitmapFont> font = EngineTest::WriteFont("tiny", 128, pixels, {0, 0, 0, 8, 0, 0, 10, 0}, glyphs);
    ASSERT_EQ(font->GetCellSize(), 8);

    Pointer<Engine::Text> text(new Engine::Text("A A", false));
    text->SetFont(font);
    text->SetModulationColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    Mount(-20.0f, -10.0f)->AddChild(text);
    RenderFrame();

    // With advance 8 and the mount at (-20, -10), the cells start at x -20, -12 and -4 and span y
    // -10 to -2. Each sample is either the middle of one cell or just above the row.
    EXPECT_TRUE(Near(At(-16, -6), 255, 0, 0)) << "first 'A' cell, inked white, tinted red";
    EXPECT_TRUE(Near(At(-8, -6), 0, 0, 0)) << "the space between draws nothing";
    EXPECT_TRUE(Near(At(0, -6), 255, 0, 0)) << "second 'A' after the space advance";
    EXPECT_TRUE(Near(At(-16, 4), 0, 0, 0));

    // Each character owns six vertices; the space's are all at the origin.
    const std::vector<Math::Vector3D>& vertices = text->GetMesh()->GetVertices();
    // Three characters of six vertices each. Vertices 6 to 11 belong to the space, and vertex 12
    // begins the second 'A' two advances along, at 16.
    ASSERT_EQ(vertices.size(), 18u);
    for (int i = 6; i < 12; ++i)
        EXPECT_EQ(vertices[static_cast<size_t>(i)], Math::Vector3D(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(vertices[12], Math::Vector3D(16.0f, 0.0f, 0.0f));
}

TEST_F(GLScene, ParticleQuadsFaceTheCameraInTheirColour)
{
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    const std::string path = EngineTest::WritePng("particle.png", 8, 8, white);
    Pointer<Engine::ParticleSystem> particles(new Engine::ParticleSystem(Renderer::CreateTexture(path.c_str(), true), 2));
    particles->SetBoundingSize(200.0f);
    Engine::ParticleQuad* p = particles->GetParticles();
    ASSERT_EQ(particles->GetParticlesCount(), 2u);
    // Going by the expectations, fields 3 and 4 scale the 8-pixel quad in width and height, and
    // fields 6 to 8 hold the colour: green for the first quad, blue for the second.
    p[0] = Engine::ParticleQuad{-10.0f, 10.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    p[1] = Engine::ParticleQuad{10.0f, 10.0f, 0.0f, 2.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    Mount(5.0f, 0.0f)->AddChild(particles);
    RenderFrame();

    // The first quad is centred at x -10 + 5 = -5 and spans y 6 to 14, so y 15 is outside it. The
    // second spans x 7 to 23 at twice the width and y 8 to 12 at half the height.
    EXPECT_TRUE(Near(At(-5, 10), 0, 255, 0)) << "local coordinates: moved with the owner";
    EXPECT_TRUE(Near(At(-5, 15), 0, 0, 0)) << "an 8-pixel quad ends 4 pixels from its centre";
    EXPECT_TRUE(Near(At(22, 10), 0, 0, 255)) << "size 2 doubles the width";
    EXPECT_TRUE(Near(At(15, 13), 0, 0, 0)) << "size 0.5 halves the height";
}

TEST_F(GLScene, LineListDrawsItsSegments)
{
    Pointer<Engine::Lines> lines(new Engine::Lines());
    lines->AddLine(Math::Vector3D(-30.0f, -19.5f, 0.0f), Math::Vector3D(30.0f, -19.5f, 0.0f));
    lines->AddLine(Math::Vector3D(20.5f, -30.0f, 0.0f), Math::Vector3D(20.5f, 30.0f, 0.0f));
    lines->SetColor(Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
    Mount(0.0f, 0.0f)->AddChild(lines);
    RenderFrame();

    // Thin lines are checked with thresholds on the blue and red channels rather than an exact
    // colour.
    const std::vector<int> onHorizontal = At(0, -20);
    EXPECT_GT(onHorizontal[2], 150);
    EXPECT_LT(onHorizontal[0], 40);
    EXPECT_GT(At(20, 5)[2], 150) << "the vertical segment";
    EXPECT_TRUE(Near(At(0, 0), 0, 0, 0));

    lines->SetVisible(false, false);
    RenderFrame();
    EXPECT_TRUE(Near(At(0, -20), 0, 0, 0)) << "hidden lines submit nothing";
}

TEST_F(GLScene, ViewportClearsOnlyItsRectangleAndRestoresTheRenderer)
{
    const Renderer::ViewportRect before = R().GetViewport();
    R().ClearAll(Math::Color(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    // In window pixels this viewport is the left half, which is x below 0 in At's coordinates.
    Pointer<Engine::Viewport> half(new Engine::Viewport(0, 0, kSize / 2, kSize, 0));
    half->SetClearColor(Math::Color(1.0f, 0.0f, 0.0f, 1.0f));
    scene->RenderView(camera, half);

    EXPECT_TRUE(Near(At(-10, 0), 255, 0, 0));
    EXPECT_TRUE(Near(At(10, 0), 0, 0, 255)) << "outside the viewport nothing is cleared";
    // Only the size is compared, so RenderView must put the renderer's viewport back to the whole
    // window after drawing into the half.
    const Renderer::ViewportRect after = R().GetViewport();
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);

    scene->ClearScreen(Math::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Near(At(-10, 0), 0, 255, 0));
    EXPECT_TRUE(Near(At(10, 0), 0, 255, 0)) << "ClearScreen clears the whole window";
}

TEST_F(GLScene, FontGridAndMetricsFromTheFile)
{
    std::vector<uint8_t> blank(512 * 512 * 4, 0);
    std::vector<EngineTest::Glyph> glyphs(96, EngineTest::Glyph{10, 12, 14, 1, 2, 3});
    glyphs[0] = EngineTest::Glyph{6, 7, 1, 0, 0, 0};
    Pointer<Engine::BitmapFont> font = EngineTest::WriteFont("grid", 512, blank, {1, 2, 3, 32, 5, 6, 40, 8}, glyphs, 3);

    EXPECT_EQ(font->GetCellSize(), 32);
    EXPECT_FLOAT_EQ(font->GetLineHeight(), 40.0f);
    // The space is glyph 0, the top-left cell. Its u runs from 0 to 32 / 512 = 0.0625, and its v
    // runs from (512 - 32) / 512 = 0.9375 up to 1, since v is measured from the bottom of the
    // atlas.
    const Engine::GlyphTexCoords& space = font->GetGlyphTexCoords(' ');
    EXPECT_FLOAT_EQ(space.u[0], 0.0f);
    EXPECT_FLOAT_EQ(space.u[1], 0.0625f);
    EXPECT_FLOAT_EQ(space.v[0], 0.9375f);
    EXPECT_FLOAT_EQ(space.v[2], 1.0f);
    // Character 127 is glyph 95: row 9, column 5.
    const Engine::GlyphTexCoords& last = font->GetGlyphTexCoords(127);
    // Column 5 starts at 5 * 32 = 160, and row 9 starts 9 * 32 = 288 from the top, which is 512 -
    // 288 from the bottom.
    EXPECT_FLOAT_EQ(last.u[0], 160.0f / 512.0f);
    EXPECT_FLOAT_EQ(last.v[3], (512.0f - 288.0f) / 512.0f);
    // A control character, or one above 127, uses the space glyph, whose advance was set to 7.
    EXPECT_EQ(font->GetGlyph('\n').advance, 7) << "control characters give the space";
    EXPECT_EQ(font->GetGlyph(static_cast<char>(200)).advance, 7);
    EXPECT_EQ(font->GetGlyph('A').spacing, 2);

    // Metrics missing: the font still exists, every cell collapses to (0, 1).
    Pointer<Engine::BitmapFont> bare(new Engine::BitmapFont(EngineTest::TempPath("missing")));
    EXPECT_EQ(bare->GetCellSize(), 0);
    EXPECT_FLOAT_EQ(bare->GetGlyphTexCoords('Q').u[1], 0.0f);
    EXPECT_FLOAT_EQ(bare->GetGlyphTexCoords('Q').v[2], 1.0f);

    // A file cut short is treated as missing.
    std::vector<uint8_t> cut = EngineTest::MakeFbf({1, 2, 3, 32, 5, 6, 40, 8}, glyphs);
    // A metrics file ten bytes short still gives cell size 0, even with a valid atlas beside it.
    cut.resize(cut.size() - 10);
    EngineTest::WriteBytes(EngineTest::TempPath("cut.fbf"), cut);
    EngineTest::WritePng("cut.png", 512, 512, blank);
    Pointer<Engine::BitmapFont> truncated(new Engine::BitmapFont(EngineTest::TempPath("cut")));
    EXPECT_EQ(truncated->GetCellSize(), 0);
}

TEST_F(GLScene, TextExtentFollowsTheLayoutRules)
{
    std::vector<uint8_t> blank(128 * 128 * 4, 0);
    // Space advance 5; every glyph 6 wide, 9 high, advance 8, spacing 1.
    std::vector<EngineTest::Glyph> glyphs(96, EngineTest::Glyph{6, 8, 9, 0, 1, 0});
    glyphs[0] = EngineTest::Glyph{0, 5, 0, 0, 0, 0};
    Pointer<Engine::BitmapFont> font = EngineTest::WriteFont("metrics", 128, blank, {0, 0, 0, 16, 0, 0, 20, 0}, glyphs);

    struct Case {
        const char* text;
        float width;
        float height;
    };
    // "A\r\nB" is 6 wide, the width of one glyph, and 20 + 9 = 29 high: the line height plus the
    // second glyph's height.
    const Case cases[] = {
        {"", 0.0f, 0.0f},
        {"A", 6.0f, 9.0f},
        // Second box starts at advance - spacing + spacing = 8.
        {"AB", 14.0f, 9.0f},
        {" ", 5.0f, 1.0f},
        {"\t", 20.0f, 1.0f},
        // Both lines start at x 0; the second box is one line height lower.
        {"A\r\nB", 6.0f, 29.0f},
    };
    for (const Case& c : cases) {
        float w = -1.0f, h = -1.0f;
        font->GetTextExtent(c.text, w, h);
        EXPECT_FLOAT_EQ(w, c.width) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(h, c.height) << '"' << c.text << '"';
    }
}

} // namespace

namespace {

// Names read from saved files are reduced to plain names inside the
// engine's own folders.
TEST_F(GLScene, LoadedTextureAndFontNamesStayInsideTheirFolders)
{
    // A 16 x 8 opaque white image named loaded.png, in the folder the engine will read textures
    // from.
    std::vector<uint8_t> pixels(16 * 8 * 4, 255);
    EngineTest::WritePng("loaded.png", 16, 8, pixels);
    Engine::SetTextureFolder(Core::String(EngineTest::TempFolder()));

    Core::MemoryFile file;
    // The stream follows the layout that SpriteAnimation::Load reads. The texture name climbs out
    // of the folder with ".." components, and the load must reduce it to the bare file name.
    file << 1u << 0u << 0u << 0.1f << Core::String("anim") << Core::String("..\\..\\elsewhere\\loaded.png");
    file << 0 << 0 << 8 << 8;
    Pointer<Engine::SpriteAnimation> animation(new Engine::SpriteAnimation());
    animation->Load(&file);
    ASSERT_TRUE(animation->GetTexture());
    EXPECT_EQ(Core::GetFileNameFromPath(animation->GetTexture()->GetName()), Core::String("loaded.png"));
    const std::string name = animation->GetTexture()->GetName().ToStdString();
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    // The file was written to the texture folder at 16 x 8, so a width of 16 shows it was read
    // from there.
    EXPECT_EQ(animation->GetTexture()->GetWidth(), 16) << "read from the texture folder";

    // A text saved with a font from anywhere loads the font of that name
    // from the fonts folder beside the executable.
    std::vector<EngineTest::Glyph> glyphs(96, EngineTest::Glyph{8, 8, 8, 0, 0, 0});
    Pointer<Engine::Text> text(new Engine::Text("hi", false));
    text->SetFont(EngineTest::WriteFont("saved", 128, std::vector<uint8_t>(128 * 128 * 4, 0), {0, 0, 0, 8, 0, 0, 10, 0},
                                        glyphs));
    Core::MemoryFile saved;
    saved.WriteObject(text.Get());
    Pointer<Engine::Text> loaded(saved.ReadObjectAs<Engine::Text>());
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(loaded->GetFont());
    EXPECT_EQ(loaded->GetText(), Core::String("hi"));
    EXPECT_EQ(loaded->GetFont()->GetPath(),
              Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Fonts\\saved\\saved");
}

} // namespace

namespace {

Pointer<Renderer::ITexture> Plain(const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> pixels(8 * 8 * 4);
    // Fills every 4-byte pixel with the same opaque colour.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    const std::string path = EngineTest::WritePng(name, 8, 8, pixels);
    return Renderer::CreateTexture(path.c_str(), false);
}

TEST_F(GLScene, ScreenSpaceSpriteIsDrawnOnceInWindowPixelsAfterTheLastView)
{
    const Pointer<Renderer::ITexture> sheet = TwoCellSheet();
    Pointer<Engine::Sprite> hud = MakeSprite(sheet, 1);
    hud->SetHUDObject(true);
    Mount(-20.0f, 0.0f)->AddChild(hud);

    // The scene is updated once and then drawn as two views; the HUD sprite should appear only
    // after the second, last view has been drawn.
    scene->UpdateScene(0.0f);
    RenderHalf(0, camera);
    EXPECT_TRUE(Near(At(-20, 0), 0, 0, 0)) << "not during the first view";
    RenderHalf(1, camera);
    EXPECT_TRUE(Near(At(-20, 0), 0, 255, 0)) << "over the whole window, origin at its centre";
    // Coordinates are window pixels from the centre: the 8-pixel quad at y 0 spans -4 to 4, so y 6
    // is clear.
    EXPECT_TRUE(Near(At(-20, 6), 0, 0, 0)) << "8 window pixels high";
    EXPECT_TRUE(scene->GetRenderQueue().GetScreenSpaceItems().empty());
}

TEST_F(GLScene, ViewportBackgroundFillsTheViewportUnderTheItems)
{
    viewport->SetBackground(EngineTest::WritePng("background.png", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)).c_str());
    Mount(10.0f, 10.0f)->AddChild(MakeSprite(TwoCellSheet(), 0));
    RenderFrame();
    // The sample at (-20, -20) is far from the sprite's quad at (10, 10), so white there can only
    // come from the background.
    EXPECT_TRUE(Near(At(-20, -20), 255, 255, 255)) << "the background";
    EXPECT_TRUE(Near(At(10, 10), 255, 0, 0)) << "the sprite over it";
    EXPECT_TRUE(scene->GetRenderQueue().GetViewportScreenObjects().empty());
}

TEST_F(GLScene, GuiObjectsAreDrawnInWindowPixelsAndThenForgotten)
{
    Pointer<Engine::TextRenderContext> square(new Engine::TextRenderContext());
    square->effect = Renderer::CreateScreenObjectEffect();
    square->texture = Plain("gui.png", 0, 0, 255);
    const float corners[4][2] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        square->vertices[i] = Math::Vector3D(corners[i][0], corners[i][1], 0.0f);
    for (int i = 0; i < 8; ++i)
        square->texCoords[i] = uv[i];
    R().ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    scene->GetRenderQueue().AddGuiObject(square);
    scene->GetRenderQueue().RenderGuiObjects();
    // At measures from the window centre, so window pixel (15, 15), the middle of the square
    // spanning 10 to 20, is At(15 - kSize / 2, 15 - kSize / 2).
    EXPECT_TRUE(Near(At(15 - kSize / 2, 15 - kSize / 2), 0, 0, 255));
    EXPECT_TRUE(Near(At(25 - kSize / 2, 15 - kSize / 2), 0, 0, 0));
    EXPECT_TRUE(scene->GetRenderQueue().GetGuiObjects().empty());
}

// Two GUI objects sharing an effect but not a texture: the second texture,
// made without mipmaps, gets the effect's filter too and is drawn.
TEST_F(GLScene, GuiObjectsOfOneEffectWithTwoTexturesAreBothTextured)
{
    const Pointer<Renderer::Effect> effect = Renderer::CreateScreenObjectEffect();
    const struct {
        const char* name;
        uint8_t r, g, b;
        float x;
    } squares[] = {{"gui-red.png", 255, 0, 0, 10}, {"gui-green.png", 0, 255, 0, 30}};
    R().ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    for (const auto& s : squares) {
        Pointer<Engine::TextRenderContext> square(new Engine::TextRenderContext());
        square->effect = effect;
        std::vector<uint8_t> pixels(8 * 8 * 4, 255);
        for (size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = s.r;
            pixels[i + 1] = s.g;
            pixels[i + 2] = s.b;
        }
        square->texture = Renderer::CreateTexture(EngineTest::WritePng(s.name, 8, 8, pixels).c_str(), false);
        // The squares span x 10 to 20 and 30 to 40; each sample below is the middle of one of
        // them.
        const float corners[4][2] = {{s.x, 10}, {s.x + 10, 10}, {s.x + 10, 20}, {s.x, 20}};
        const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
        for (int i = 0; i < 4; ++i)
            square->vertices[i] = Math::Vector3D(corners[i][0], corners[i][1], 0.0f);
        for (int i = 0; i < 8; ++i)
            square->texCoords[i] = uv[i];
        scene->GetRenderQueue().AddGuiObject(square);
    }
    scene->GetRenderQueue().RenderGuiObjects();
    EXPECT_TRUE(Near(At(15 - kSize / 2, 15 - kSize / 2), 255, 0, 0));
    EXPECT_TRUE(Near(At(35 - kSize / 2, 15 - kSize / 2), 0, 255, 0));
}

TEST_F(GLScene, CameraFrustumAndMatricesForAView)
{
    scene->UpdateScene(0.0f);
    Math::Frustum computed;
    camera->ComputeFrustum(computed, kSize, kSize);
    const Math::Matrix4 projectionBefore = R().GetProjectionMatrix();
    camera->Apply(R(), kSize, kSize);
    // The frustum computed on its own matches the one Apply leaves on the camera, corner by
    // corner.
    for (int i = 0; i < Math::Frustum::CORNER_COUNT; ++i)
        EXPECT_EQ(computed.corners[i], camera->GetFrustum().corners[i]) << i;
    // A 90-degree field of view from z kSize / 2 sees a half-height of kSize / 2 at z 0, so one
    // unit there is one window pixel; this is why Mount and At share coordinates.
    EXPECT_EQ(R().GetProjectionMatrix(), Math::Matrix4::Perspective(90.0f, 1.0f, 1.0f, 1000.0f));
    EXPECT_EQ(R().GetViewMatrix(), Math::Inverse(Math::Matrix4::Translation(0.0f, 0.0f, kSize / 2.0f)));
    camera->Restore(R());
    // Restore puts back the projection that was in place before Apply.
    EXPECT_EQ(R().GetProjectionMatrix(), projectionBefore);
    EXPECT_EQ(camera->GetPosition(), Math::Vector3D(0.0f, 0.0f, kSize / 2.0f));
}

} // namespace
