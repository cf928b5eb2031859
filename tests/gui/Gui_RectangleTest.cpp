// Rectangles, the texture-aware clip and the resource paths.
#include <gtest/gtest.h>

#include "core/Core_MemoryFile.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_Paths.h"
#include "gui/Gui_TRectangle.h"
#include "pal/PAL_Executable.h"

#include <cstring>

namespace {

using GUI::NRectangle;
using GUI::TRectangle;

// Intersect writes the overlap even when it returns false: edges that only touch give width 0, and
// apart rectangles give negative sizes, e.g. right edge min(10, 25) minus left edge max(0, 20)
// gives width -10.
TEST(GuiRectangle, IntersectWritesTheOverlapAndTellsWhetherItIsValid)
{
    const struct {
        NRectangle a, b;
        NRectangle want;
        bool valid;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}, true},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}, false},  // touching edges
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, -10, -10}, false},
        {{0, 0, 10, 10}, {2, 2, 0.5f, 5}, {2, 2, 0.5f, 5}, false},  // half a pixel
        {{0, 0, 10, 10}, {-5, -5, 30, 30}, {0, 0, 10, 10}, true},
    };
    for (const auto& c : cases) {
        // Starts from -1 values, so each case shows that Intersect overwrote them.
        NRectangle out(-1, -1, -1, -1);
        EXPECT_EQ(GUI::Intersect(out, c.a, c.b), c.valid);
        EXPECT_EQ(out, c.want) << out.left << " " << out.bottom << " " << out.width << " " << out.height;
    }
}

// All four edges count as inside: x 10 to 40 and y 20 to 60, while 0.01 beyond any edge is
// outside.
TEST(GuiRectangle, EveryEdgeAndCornerIsInside)
{
    const NRectangle r(10, 20, 30, 40);
    const float inside[][2] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}, {25, 20}, {10, 40}, {40, 40}, {25, 60}};
    for (const auto& p : inside)
        EXPECT_TRUE(r.IsInside(p[0], p[1])) << p[0] << "," << p[1];
    const float outside[][2] = {{9.99f, 30}, {40.01f, 30}, {20, 19.99f}, {20, 60.01f}};
    for (const auto& p : outside)
        EXPECT_FALSE(r.IsInside(p[0], p[1])) << p[0] << "," << p[1];
}

// The clip keeps x 50 to 100 of the 100-wide quad, so the left texture coordinates (0 and 3) move
// to 0.5 and the right ones stay at 1.
TEST(GuiRectangle, ClipCutsTextureCoordinatesInProportion)
{
    const TRectangle quad(0, 0, 100, 50);
    TRectangle out;
    ASSERT_TRUE(TRectangle::Clip(out, quad, NRectangle(50, -10, 100, 100)));
    EXPECT_EQ(out, NRectangle(50, 0, 50, 50));
    EXPECT_FLOAT_EQ(out.texCoords[0].x, 0.5f);
    EXPECT_FLOAT_EQ(out.texCoords[3].x, 0.5f);
    EXPECT_FLOAT_EQ(out.texCoords[1].x, 1.0f);
    EXPECT_FLOAT_EQ(out.texCoords[2].x, 1.0f);

    // The clip's top is at y 25, half the 50 height, so coordinates 2 and 3 get y 0.5 while 0 and
    // 1 keep 0.
    ASSERT_TRUE(TRectangle::Clip(out, quad, NRectangle(-10, -10, 200, 35)));
    EXPECT_FLOAT_EQ(out.texCoords[0].y, 0.0f);
    EXPECT_FLOAT_EQ(out.texCoords[1].y, 0.0f);
    EXPECT_FLOAT_EQ(out.texCoords[2].y, 0.5f);
    EXPECT_FLOAT_EQ(out.texCoords[3].y, 0.5f);

    // Wholly outside: false, and the output keeps what it held.
    TRectangle kept(1, 2, 3, 4);
    EXPECT_FALSE(TRectangle::Clip(kept, quad, NRectangle(200, 200, 10, 10)));
    EXPECT_EQ(kept, NRectangle(1, 2, 3, 4));
}

// Four float bounds plus four texture points of two floats each: 12 floats of 4 bytes make 48.
TEST(GuiRectangle, TexturedRectangleFileFormIs48BytesAndReadsBackExactly)
{
    TRectangle r(1.5f, -2.25f, 300.125f, 7.0f);
    // Values such as one third have no exact float form, so exact equality shows the bits came
    // back unchanged.
    for (int i = 0; i < 4; ++i)
        r.SetTexCoord(i, Math::Point2D(0.1f * static_cast<float>(i), 1.0f / 3.0f + static_cast<float>(i)));
    Core::MemoryFile file;
    file << r;
    ASSERT_EQ(file.GetBuffer().GetSize(), 48u);
    TRectangle back;
    file >> back;
    EXPECT_FALSE(file.Failed());
    // Compares 16 bytes from left, the four float bounds, bit for bit.
    EXPECT_EQ(std::memcmp(&back.left, &r.left, 16), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.GetTexCoord(i).x, r.GetTexCoord(i).x);
        EXPECT_EQ(back.GetTexCoord(i).y, r.GetTexCoord(i).y);
    }
}

// Paths join with backslashes, and skins and fonts repeat the name as both folder and file name.
TEST(GuiPaths, FoldersSitUnderResourcesBesideTheExecutable)
{
    const std::string dir = PAL::GetExecutableDirectory();
    EXPECT_EQ(GUI::GetSkinPath("DefaultFormSkin"), dir + "\\Resources\\Skins\\DefaultFormSkin\\DefaultFormSkin");
    EXPECT_EQ(GUI::GetCursorPath("Arrow.png"), dir + "\\Resources\\Cursors\\Arrow.png");
    EXPECT_EQ(GUI::GetOverlayPath("ComboDown.png"), dir + "\\Resources\\Skins\\Overlays\\ComboDown.png");
    EXPECT_EQ(GUI::GetFontPath("DefaultFont"), dir + "\\Resources\\Fonts\\DefaultFont\\DefaultFont");
    EXPECT_EQ(GUI::GetSkinFilePath("Gray.png"), dir + "\\Resources\\Skins\\Gray.png");
    EXPECT_EQ(GUI::GetFormsDirectory(), dir + "\\Resources\\Forms");
    // An empty name still gets its separators.
    EXPECT_EQ(GUI::GetSkinPath(""), dir + "\\Resources\\Skins\\\\");
}

// The part after the last Resources folder that is followed by Skins or Cursors is moved onto this
// executable's Resources, with the separators kept as saved; other folders, names that only
// contain Resources, and paths with .. give an empty result.
TEST(GuiPaths, SavedPathsIntoAResourcesFolderMoveOntoThisOne)
{
    const std::string here = std::string(PAL::GetExecutableDirectory()) + "\\Resources";
    const struct {
        const char* saved;
        std::string want;
    } cases[] = {
        {"C:\\Game\\Resources\\Cursors\\Arrow.png", here + "\\Cursors\\Arrow.png"},
        {"/opt/kelmir/bin\\Resources\\Skins\\Gray.png", here + "\\Skins\\Gray.png"},
        {"/home/a/Resources/old/Resources/Skins/X/X", here + "/Skins/X/X"},  // the last such folder
        // A skin that happens to be called so.
        {"/opt/Resources/Skins/Resources/Resources", here + "/Skins/Resources/Resources"},
        {"/opt/Resources/Sounds/a.png", ""},
        {"/tmp/pictures/logo.png", ""},
        {"/tmp/MyResources/logo.png", ""},
        {"/tmp/Resources", ""},
        {"Resources\\x.png", ""},
        {"/x/Resources/Skins/../../../etc/passwd", ""},
        {"/x/Resources/Cursors\\..\\..\\secret.png", ""},
        {"/x/Resources/Skins/C:x.png", here + "/Skins/C:x.png"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GUI::RelocateResourcePath(c.saved), c.want) << c.saved;
}

} // namespace
