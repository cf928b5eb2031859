// The drawing context, skin images and cursors against the real renderer.
#include "Gui_TestSupport.h"

#include "gui/Gui_Cursor.h"
#include "gui/Gui_GuiImage.h"
#include "engine/Engine_FontCache.h"
#include "gui/Gui_Paths.h"

#include <cmath>
#include <limits>

namespace {

using Core::Pointer;
using GUI::GuiImage;
using GUI::NRectangle;
using GUI::TRectangle;
using GuiTest::GuiFixture;
using GuiTest::SkinTable;
using GuiTest::WriteSkin;
using GuiTest::WritePng;

// The HUD is made only when the base fixture has not marked the test as skipped, so G and Font
// need that HUD to exist.
class Drawing : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (!IsSkipped())
            MakeHUD();
    }
    GUI::Graphics& G() { return hud->GetGraphics(); }
    Pointer<Engine::BitmapFont> Font() { return Engine::GetBitmapFont(GUI::GetFontPath("DefaultFont")); }
};

TEST_F(Drawing, QuadsAreClippedWithProportionalTextureCoordinatesAndFlipped)
{
    Pointer<Engine::TextRenderContext> item(new Engine::TextRenderContext());
    G().Reset();
    // The 100-wide quad is clipped to a 50-wide rectangle: corner 1 moves to x 50, and its u
    // becomes 50 / 100 = 0.5; texCoords holds two floats per corner, so index 2 is corner 1's u.
    G().SetClipRectangle(NRectangle(0, 0, 50, 100));
    G().DrawImage(item, TRectangle(0, 0, 100, 20), Pointer<Renderer::ITexture>());
    // option is the quad's visibility flag; the cases below expect it false for a quad outside the
    // clip.
    ASSERT_TRUE(item->option);
    EXPECT_EQ(item->vertices[1].x, 50.0f);
    EXPECT_FLOAT_EQ(item->texCoords[2], 0.5f);  // corner 1's u

    // Both flips turn the picture round: corners 2, 3, 0, 1.
    G().Reset();
    G().SetFlip(true, true);
    G().DrawImage(item, TRectangle(0, 0, 10, 10), Pointer<Renderer::ITexture>());
    // The expected (u, v) pair for each corner in turn, so corner 0 gets corner 2's original (1,
    // 1).
    const float want[8] = {1, 1, 0, 1, 0, 0, 1, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(item->texCoords[i], want[i]) << i;

    // Wholly outside: invisible and not submitted.
    G().Reset();
    G().DrawImage(item, TRectangle(-50, -50, 10, 10), Pointer<Renderer::ITexture>());
    EXPECT_FALSE(item->option);
    // Submitting an invisible item must add nothing to the queue.
    G().Submit(item);
    EXPECT_TRUE(queue->GetGuiObjects().empty());
}

TEST_F(Drawing, TextFillsOneQuadPerPrintableCharacter)
{
    Pointer<Engine::StringRenderContext> item(new Engine::StringRenderContext());
    Pointer<Engine::BitmapFont> font = Font();
    G().Reset();
    G().DrawText(item, 10, 10, "abc", font);
    EXPECT_TRUE(item->IsVisible());
    // Three characters give three quads: 4 vertices each is 12, 2 texture floats per vertex is 24,
    // and 6 indices per quad is 18.
    EXPECT_EQ(item->vertices.size(), 12u);
    EXPECT_EQ(item->texCoords.size(), 24u);
    ASSERT_EQ(item->indices.size(), 18u);
    // The third quad starts at vertex 8, so its two triangles are 8, 9, 10 and 8, 10, 11.
    const std::uint16_t last[6] = {8, 9, 10, 8, 10, 11};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(item->indices[static_cast<size_t>(12 + i)], last[i]);

    // Only blanks: visible, nothing to draw.
    G().DrawText(item, 10, 10, " \t\n ", font);
    EXPECT_TRUE(item->IsVisible());
    EXPECT_TRUE(item->vertices.empty());

    // A box outside the clip rectangle: invisible, lists empty.
    G().DrawText(item, -500, -500, "abc", font);
    EXPECT_FALSE(item->IsVisible());
    EXPECT_TRUE(item->indices.empty());
}

TEST_F(Drawing, CaptionsLongerThanTheIndexRangeStopAtItsEnd)
{
    Pointer<Engine::StringRenderContext> item(new Engine::StringRenderContext());
    G().Reset();
    // A clip rectangle this large keeps every character of the 20000 uncut, so only the quad cap
    // limits the count.
    G().SetClipRectangle(NRectangle(-1e9f, -1e9f, 2e9f, 2e9f));
    const Core::String text(20000, 'x');
    G().DrawText(item, 0, 0, text, Font());
    ASSERT_EQ(item->GetQuadCount(), Engine::StringRenderContext::kMaxQuads);
    // Every index names one of the item's own vertices.
    std::uint16_t highest = 0;
    for (std::uint16_t i : item->indices)
        highest = i > highest ? i : highest;
    // The highest index plus one equals the vertex count, and the last index is 65535, so the cap
    // comes to 65536 vertices, or 16384 quads of four, the full 16-bit range.
    EXPECT_EQ(static_cast<size_t>(highest) + 1, item->vertices.size());
    EXPECT_EQ(item->indices[item->indices.size() - 1], 65535);
}

TEST_F(Drawing, NinePiecesKeepTheirCornersAndStretchTheRest)
{
    // One element covering (0, 0) to (32, 32) of a 64 by 64 texture, split at 8 and 24 on both
    // axes: 8-pixel borders around a 16-pixel centre.
    const std::string skin = WriteSkin("nine", 64, 64, SkinTable(1, {{0, 0, 32, 32, 8, 24, 8, 24}}));
    Pointer<GuiImage> image(new GuiImage(skin.c_str(), Math::Point2D(100, 40)));
    image->SetPosition(Math::Point2D(10, 20));
    // At 100 by 40 the borders stay 8 and the middle takes the rest: 100 - 16 = 84 across and 40 -
    // 16 = 24 down.
    const float columns[3] = {8, 84, 8};
    const float rows[3] = {8, 24, 8};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(image->pieces[r * 3 + c].width, columns[c]);
            EXPECT_EQ(image->pieces[r * 3 + c].height, rows[r]);
        }
    }
    // The centre starts one border in from the position (10, 20): left 18, bottom 28; its texture
    // spans 8/64 = 0.125 to 24/64 = 0.375.
    const TRectangle& centre = image->pieces[4];
    EXPECT_EQ(centre.left, 18.0f);
    EXPECT_EQ(centre.bottom, 28.0f);
    EXPECT_FLOAT_EQ(centre.texCoords[0].x, 0.125f);
    EXPECT_FLOAT_EQ(centre.texCoords[2].x, 0.375f);
    EXPECT_FLOAT_EQ(centre.texCoords[0].y, 0.125f);
    EXPECT_FLOAT_EQ(centre.texCoords[2].y, 0.375f);

    // Narrower than both borders: the middle column is empty and not drawn.
    image->SetWidth(10);
    EXPECT_EQ(image->pieces[1].width, 0.0f);
    EXPECT_EQ(image->pieces[2].left, 12.0f);
    queue->ClearGuiObjects();
    image->Draw(NRectangle(0, 0, kWidth, kHeight));
    // Six items are queued: the nine pieces minus the three empty ones of the middle column.
    EXPECT_EQ(queue->GetGuiObjects().size(), 6u);

    // An element the skin lacks changes nothing.
    image->SetElement(1);
    // The skin has only element 0, so asking for element 1 leaves the element at 0.
    EXPECT_EQ(image->GetElement(), 0u);

    // The same clip and nothing changed: the items are filled once.
    const unsigned int before = image->GetRefillCount();
    image->Draw(NRectangle(0, 0, kWidth, kHeight));
    EXPECT_EQ(image->GetRefillCount(), before);
    image->Draw(NRectangle(0, 0, kWidth - 1, kHeight));
    EXPECT_EQ(image->GetRefillCount(), before + 1);
}

TEST_F(Drawing, DamagedSkinsLeaveAnImageThatDrawsNothing)
{
    // Passes the bytes through unchanged, so the table column can hold hand-made byte lists next
    // to SkinTable output.
    auto raw = [](std::vector<uint8_t> bytes) { return bytes; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        std::vector<uint8_t> table;
        bool writeTable;
    } cases[] = {
        {"missing", {}, false},
        {"empty", raw({}), true},
        {"short-count", raw({1, 0}), true},
        {"zero", SkinTable(0, {}), true},
        {"negative", SkinTable(-1, {{0, 0, 8, 8, 2, 6, 2, 6}}), true},
        {"more-than-the-file", SkinTable(1000000, {{0, 0, 8, 8, 2, 6, 2, 6}}), true},
        {"not-a-number", SkinTable(1, {{0, 0, nan, 8, 2, 6, 2, 6}}), true},
        {"endless", SkinTable(1, {{0, 0, std::numeric_limits<float>::infinity(), 8, 2, 6, 2, 6}}), true},
    };
    for (const auto& c : cases) {
        const std::string base = std::string("bad-") + c.name;
        // The 16 by 16 white picture loads normally, so only the table is at fault in each case;
        // the missing case writes no table file at all.
        WritePng(base + ".png", 16, 16, std::vector<uint8_t>(16 * 16 * 4, 255));
        if (c.writeTable)
            GuiTest::WriteBytes(base + ".gui", c.table);
        Pointer<GuiImage> image(new GuiImage(GuiTest::TempPath(base).c_str(), Math::Point2D(50, 50)));
        EXPECT_EQ(image->GetElementCount(), 0u) << c.name;
        // Selecting an element, resizing and drawing must all still work, queue nothing, and leave
        // every piece invalid.
        image->SetElement(0);
        image->SetWidth(70);
        queue->ClearGuiObjects();
        image->Draw(NRectangle(0, 0, kWidth, kHeight));
        EXPECT_TRUE(queue->GetGuiObjects().empty()) << c.name;
        for (const TRectangle& piece : image->pieces)
            EXPECT_FALSE(piece.IsValid()) << c.name;
    }
}

TEST_F(Drawing, CursorsAreDrawn32PixelsSquareAtTheMouseMinusTheHotSpot)
{
    std::vector<uint8_t> big(64 * 64 * 4, 255);
    // A 64 by 64 picture with its hot spot at (0, 32); it is still drawn 32 pixels square.
    Pointer<GUI::Cursor> cursor(new GUI::Cursor(WritePng("big-cursor.png", 64, 64, big).c_str()));
    cursor->SetHotSpot(Math::Point2D(0, 32));
    cursor->Draw(Math::Point2D(100, 200), 0.0f);
    ASSERT_EQ(queue->GetGuiObjects().size(), 1u);
    const Engine::TextRenderContext& q = *cursor->GetRenderItem();
    // With the mouse at (100, 200) and the hot spot at (0, 32), the cursor spans x 100 to 132 and
    // y 200 - 32 = 168 to 200.
    EXPECT_EQ(q.vertices[0].x, 100.0f);
    EXPECT_EQ(q.vertices[0].y, 168.0f);
    EXPECT_EQ(q.vertices[2].x, 132.0f);
    EXPECT_EQ(q.vertices[2].y, 200.0f);
    EXPECT_EQ(q.depth, std::numeric_limits<float>::max());

    // Partly off the screen: cut in proportion; wholly off: not submitted.
    queue->ClearGuiObjects();
    // With the hot spot x at 0, 8 of the 32 pixels stay on screen, so corner 1's u is cut to 8 /
    // 32 = 0.25.
    cursor->Draw(Math::Point2D(kWidth - 8, 100), 0.0f);
    EXPECT_FLOAT_EQ(q.texCoords[2], 0.25f);
    queue->ClearGuiObjects();
    cursor->Draw(Math::Point2D(kWidth + 50, 100), 0.0f);
    EXPECT_TRUE(queue->GetGuiObjects().empty());
}

} // namespace
