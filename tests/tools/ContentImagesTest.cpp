// Every picture the levels name exists, is cut by its grid into whole
// frames, and every frame the game can show has something drawn in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/ResourceFiles.h"

namespace {

using restest::Image;
using restest::loadImage;

// One row of kSheets: Animations/<name>.png is cut into columns x rows equal cells, and the first
// `frames` cells in reading order are the frames used.
struct Sheet {
  const char* name;
  int columns, rows, frames;
  int minWidth, minHeight;  // the collision rectangle the picture must cover
  bool fullScreen;          // fills 1024 x 768 per frame
};

// One row per image the level content builds an animation from.
const Sheet kSheets[] = {
    // Main level: HUD
    {"PLAYERBAR", 1, 1, 1, 260, 170, false},
    {"BOMBBAR", 1, 1, 1, 120, 16, false},
    {"HEALTH_BAR", 1, 1, 1, 120, 16, false},
    {"EXP_BAR", 1, 1, 1, 120, 16, false},
    {"CS_DOZERO", 3, 3, 9, 44, 44, false},
    {"MATH_DOZERO", 3, 3, 9, 44, 44, false},
    {"ART_DOZERO", 4, 3, 10, 44, 44, false},
    {"WARNING", 1, 1, 1, 256, 64, false},
    {"PAUSEMENU", 1, 1, 1, 800, 600, false},
    {"WINSCREEN", 1, 1, 1, 800, 600, false},
    {"LOSESCREEN", 1, 1, 1, 800, 600, false},
    {"SMALLQUITBUTTON", 2, 2, 3, 150, 60, false},
    {"RETURNBUTTON", 2, 2, 3, 150, 60, false},
    {"SMALLSAVE", 2, 2, 3, 150, 60, false},
    {"YESYES", 2, 2, 3, 60, 60, false},
    {"NONO", 2, 2, 3, 60, 60, false},
    {"FULLSCREEN", 2, 2, 3, 150, 60, false},
    {"RESTART", 2, 2, 3, 120, 60, false},
    {"RESUMEBUTTON", 2, 2, 3, 150, 60, false},
    {"GAMESAVED", 1, 1, 1, 100, 100, false},
    {"MOUSECURSOR", 1, 1, 1, 2, 2, false},
    {"SOUNDBARBOUND", 1, 1, 1, 410, 30, false},
    {"SOUNDBAR", 1, 1, 1, 400, 20, false},
    // Main level: play layer
    // The floors reach past the walls as far as the follow camera looks.
    {"BACKGROUND", 2, 2, 4, 1280, 960, false},
    {"TUTORIAL_BACKGROUND0", 2, 2, 4, 1280, 960, false},
    {"ACHIEVEMENT1", 2, 1, 2, 36, 34, false},
    {"ACHIEVEMENT2", 2, 1, 2, 64, 64, false},
    {"CS_BOMB", 1, 1, 1, 700, 700, false},
    {"BOSSLASER", 1, 1, 1, 70, 70, false},
    {"BOSS_DEFAULT", 1, 1, 1, 120, 120, false},
    {"BOSS_SPECIAL", 2, 2, 3, 120, 120, false},
    {"BOSS_BASE", 1, 1, 1, 150, 150, false},
    {"BOSS_ATTACK", 1, 1, 1, 120, 120, false},
    {"BOSS2_DEFAULT", 1, 1, 1, 110, 110, false},
    {"BOSS2_ATTACK", 1, 1, 1, 110, 110, false},
    {"BOSS2_SPECIAL", 2, 1, 2, 110, 110, false},
    {"QUAD_DEFAULT", 1, 1, 1, 54, 54, false},
    {"QUAD_WEAK", 1, 1, 1, 54, 54, false},
    {"QUAD_DEAD", 1, 1, 1, 64, 64, false},
    {"QUAD_ATTACK", 1, 1, 1, 54, 54, false},
    {"ENEMYBLACKBAR", 1, 1, 1, 68, 6, false},
    {"ENEMYHPBAR", 1, 1, 1, 64, 2, false},
    {"SQUAREBULLET", 1, 1, 1, 12, 12, false},
    {"HIGHLIGHT", 1, 1, 1, 200, 200, false},
    {"BOSS_BAR", 1, 1, 1, 310, 20, false},
    {"BOSS_HPBAR", 1, 1, 1, 300, 10, false},
    {"MATH_BOMB", 1, 1, 1, 230, 230, false},
    {"PR_LEVEL1", 2, 1, 2, 80, 80, false},
    {"PR_LEVEL2", 2, 1, 2, 120, 120, false},
    {"PR_LEVEL3", 2, 1, 2, 160, 160, false},
    {"PR_LEVEL4", 2, 1, 2, 200, 200, false},
    {"PR_LEVEL5", 2, 1, 2, 240, 240, false},
    {"HEALTHPACK", 1, 1, 1, 28, 28, false},
    {"EXYOUR_DEFAULT", 1, 1, 1, 22, 22, false},
    {"EXYOUR_ATTACK", 1, 1, 1, 64, 64, false},
    {"EXYOURNOT_DEFAULT", 1, 1, 1, 22, 22, false},
    {"EXYOURNOT_ATTACK", 1, 1, 1, 64, 64, false},
    {"AND_DEFAULT", 1, 1, 1, 22, 22, false},
    {"ANDNOT_DEFAULT", 1, 1, 1, 22, 22, false},
    {"P1SQUARE", 3, 2, 5, 36, 34, false},
    {"P2SQUARE", 2, 2, 3, 36, 34, false},
    {"MONSQUARE", 2, 2, 3, 36, 34, false},
    {"GEO_DEFAULT", 1, 1, 1, 36, 36, false},
    {"GEO_WEAK", 1, 1, 1, 36, 36, false},
    {"GEO_DEAD", 1, 1, 1, 36, 36, false},
    {"GEO_ATTACK", 2, 1, 2, 36, 36, false},
    {"BOMBS", 1, 1, 1, 50, 50, false},
    {"ZAP", 1, 1, 1, 10, 10, false},
    {"TROLL", 1, 1, 1, 36, 36, false},
    {"TROLLLASER", 1, 1, 1, 28, 28, false},
    {"BI_LEVEL1", 2, 1, 2, 4, 4, false},
    {"BI_LEVEL2", 2, 1, 2, 12, 12, false},
    {"SPEECH", 3, 2, 5, 140, 80, false},  // the line is written from 30 left of its centre
    {"VECTOR", 1, 1, 1, 6, 6, false},
    // Menu
    {"NEWGAMEBUTTON", 2, 2, 3, 200, 60, false},
    {"LOADGAMEBUTTON", 2, 2, 3, 200, 60, false},
    {"QUITBUTTON", 2, 2, 3, 200, 60, false},
    {"CREDITSBUTTON", 2, 2, 3, 200, 60, false},
    {"BIGFULLSCREEN", 2, 2, 3, 200, 60, false},
    {"PLAYER1BUTTON", 2, 2, 3, 150, 60, false},
    {"PLAYER2BUTTON", 2, 2, 3, 150, 60, false},
    {"TUTORIALBUTTON", 2, 2, 3, 150, 60, false},
    {"TUTORIALNOBUTTON", 2, 2, 3, 150, 60, false},
    {"YESBUTTON", 2, 2, 3, 150, 60, false},
    {"NOBUTTON", 2, 2, 3, 150, 60, false},
    {"MAINMENU", 1, 1, 1, 800, 600, false},
    {"CREDITS", 1, 1, 1, 800, 600, false},
    // Splash
    {"TEAMLOGO", 1, 1, 1, 1024, 768, true},
    {"BLACKSCREEN", 1, 1, 1, 1024, 768, true},
    {"MAKERLOGO", 1, 1, 1, 1024, 768, true},
    {"WHITESCREEN", 1, 1, 1, 1024, 768, true},
    // Character selection
    {"TORVIN", 1, 1, 1, 300, 450, false},
    {"ULDRA", 1, 1, 1, 300, 450, false},
    {"ZUBARKWEL", 1, 1, 1, 300, 450, false},
    {"SELECTEDSTAMP", 1, 1, 1, 300, 450, false},
    {"P1POINTER", 1, 1, 1, 54, 90, false},
    {"P2POINTER", 1, 1, 1, 54, 90, false},
    {"CHARSELECTION", 1, 1, 1, 850, 640, false},
};

// gtest prints a Sheet through this, so failure messages show its name instead of raw bytes.
void PrintTo(const Sheet& s, std::ostream* os) { *os << s.name; }

class SheetTest : public ::testing::TestWithParam<Sheet> {};

TEST_P(SheetTest, GridCutsWholeFramesAndEveryFrameIsDrawn) {
  const Sheet& s = GetParam();
  const Image img = loadImage(std::string("Animations/") + s.name + ".png");
  ASSERT_TRUE(img.ok()) << s.name << ".png is missing or not a PNG";
  // Frames beyond the grid would index cells that do not exist, so this is asserted before any
  // cell is read.
  ASSERT_LE(s.frames, s.columns * s.rows);
  // A width that does not divide evenly would leave frames of unequal size.
  EXPECT_EQ(img.width % s.columns, 0) << s.name;
  EXPECT_EQ(img.height % s.rows, 0) << s.name;
  // For example, a 3 x 3 sheet drawn at 132 x 132 gives 44 x 44 cells, just meeting CS_DOZERO's
  // minimum.
  const int fw = img.width / s.columns, fh = img.height / s.rows;
  EXPECT_GE(fw, s.minWidth) << s.name;
  EXPECT_GE(fh, s.minHeight) << s.name;
  if (s.fullScreen) {
    EXPECT_EQ(fw, 1024) << s.name;
    EXPECT_EQ(fh, 768) << s.name;
  }
  // The engine reads cell row r from the bottom of the picture.
  for (int k = 0; k < s.frames; ++k) {
    // Frame k fills rows left to right; for SPEECH (3 x 2), frame 4 is column 1 of row 1 counted
    // from the bottom, so top = (2 - 1 - 1) * fh = 0, the upper half.
    const int col = k % s.columns, row = k / s.columns;
    const int top = (s.rows - 1 - row) * fh;
    EXPECT_GT(img.inkIn(col * fw, top, fw, fh), 0) << s.name << " frame " << k << " is empty";
  }
}

// With several frames on one picture, a frame that reaches its cell's edge
// bleeds into its neighbour when the engine filters at the frame's border.
// Full-screen pictures fill their cells by design.
TEST(SheetBorders, FramesKeepAClearBorderFromTheirNeighbours) {
  for (const Sheet& s : kSheets) {
    // A single cell has no neighbour to bleed into, and full-screen pictures are skipped as above.
    if (s.columns * s.rows == 1 || s.fullScreen) continue;
    const Image img = loadImage(std::string("Animations/") + s.name + ".png");
    ASSERT_TRUE(img.ok()) << s.name;
    const int fw = img.width / s.columns, fh = img.height / s.rows;
    for (int col = 0; col < s.columns; ++col)
      for (int row = 0; row < s.rows; ++row) {
        // Every cell is checked, including unused ones, so the bottom-up row order does not matter
        // here.
        const int x0 = col * fw, y0 = row * fh;
        // Four one-pixel strips: the cell's top row, bottom row, left column and right column.
        const int edge = img.inkIn(x0, y0, fw, 1) + img.inkIn(x0, y0 + fh - 1, fw, 1) +
                         img.inkIn(x0, y0, 1, fh) + img.inkIn(x0 + fw - 1, y0, 1, fh);
        EXPECT_EQ(edge, 0) << s.name << " cell (" << col << ", " << row << ") touches its edge";
      }
  }
}

// The lambda names each instance after its sheet instead of its index, so a failure reads as the
// picture's name.
INSTANTIATE_TEST_SUITE_P(Content, SheetTest, ::testing::ValuesIn(kSheets),
                         [](const ::testing::TestParamInfo<Sheet>& info) {
                           return std::string(info.param.name);
                         });

// Hero sheets: the frames shown in play (0-2) and in portraits (3, 4) must
// differ from each other, or the face would not react.
TEST(HeroSheets, PosesDiffer) {
  for (const char* name : {"CS_DOZERO", "MATH_DOZERO", "ART_DOZERO"}) {
    const Image img = loadImage(std::string("Animations/") + name + ".png");
    ASSERT_TRUE(img.ok()) << name;
    // Matches the grids in kSheets: ART_DOZERO is 4 columns wide, the other two 3.
    const int columns = std::string(name) == "ART_DOZERO" ? 4 : 3, rows = 3;
    const int fw = img.width / columns, fh = img.height / rows;
    auto cell = [&](int k) {
      std::vector<uint8_t> out;
      // Same bottom-up row as in the grid test, so cell(k) is the frame the engine shows as k.
      const int col = k % columns, top = (rows - 1 - k / columns) * fh;
      // Each picture row contributes fw pixels of 4 RGBA bytes from index (y * width + col * fw) *
      // 4.
      for (int y = top; y < top + fh; ++y)
        out.insert(out.end(), img.rgba.begin() + (size_t(y) * img.width + col * fw) * 4,
                   img.rgba.begin() + (size_t(y) * img.width + col * fw + fw) * 4);
      return out;
    };
    // Compares all 10 pairs among frames 0 to 4.
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b) EXPECT_NE(cell(a), cell(b)) << name << " frames " << a << ", " << b;
  }
}

// Pictures other than animations that the game and engine open by name.
const char* const kOtherPictures[] = {
    "ParticleSystems/Particle_Texture.png", "ParticleSystems/TROLL.png",
    "ParticleSystems/TROLLleft.png",        "ParticleSystems/ANDNOT_DEFAULT.png",
    "ParticleSystems/ANDNOT_LEFT.png",      "ParticleSystems/test.png",
    "ParticleSystems/test0.png",            "ParticleSystems/test00.png",
    "ParticleSystems/test1.png",            "ParticleSystems/Animation0.png",
    "ParticleSystems/Animation1.png",       "Cursors/Arrow.png",
    "Skins/White.png",                      "Skins/Gray.png",
    "Forms/mainmenu/mainmenu.png",
};

TEST(OtherPictures, DecodeAndAreNotBlank) {
  for (const char* path : kOtherPictures) {
    const Image img = loadImage(path);
    ASSERT_TRUE(img.ok()) << path;
    // A picture with no ink anywhere counts as blank.
    EXPECT_GT(img.inkIn(0, 0, img.width, img.height), 0) << path;
  }
}

TEST(OtherPictures, EvasionImagesAreMirrorImages) {
  const std::pair<const char*, const char*> pairs[] = {
      {"ParticleSystems/TROLL.png", "ParticleSystems/TROLLleft.png"},
      {"ParticleSystems/ANDNOT_DEFAULT.png", "ParticleSystems/ANDNOT_LEFT.png"}};
  for (const auto& [right, left] : pairs) {
    const Image a = loadImage(right), b = loadImage(left);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    int mismatched = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        if (std::abs(int(a.alpha(x, y)) - int(b.alpha(a.width - 1 - x, y))) > 8) ++mismatched;
    // Fewer than 2% of pixels may differ; a 64 x 64 picture allows 81.
    EXPECT_LT(mismatched, a.width * a.height / 50) << right;
  }
}

TEST(Icon, IsAnIcoHoldingPngImages) {
  const auto ico = restest::readFile("GameIcon/GameIcon.ico");
  // 22 bytes hold the 6-byte header and one 16-byte directory entry.
  ASSERT_GE(ico.size(), 22u);
  EXPECT_EQ(restest::le16(ico, 0), 0);
  EXPECT_EQ(restest::le16(ico, 2), 1);  // icon, not cursor
  const unsigned count = restest::le16(ico, 4);
  ASSERT_GE(count, 1u);
  // The whole directory must fit before any entry is read.
  ASSERT_GE(ico.size(), 6 + 16 * size_t(count));
  for (unsigned i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * size_t(i);
    // Each entry keeps its data size at byte 8 and its data offset at byte 12.
    const uint32_t size = restest::le32(ico, entry + 8), offset = restest::le32(ico, entry + 12);
    // Checked before copying, so a bad entry fails instead of reading past the file.
    ASSERT_LE(size_t(offset) + size, ico.size()) << "entry " << i;
    const std::vector<uint8_t> png(ico.begin() + offset, ico.begin() + offset + size);
    // Decoding the entry's bytes as a PNG is what requires each image to be stored as PNG.
    const Image img = restest::decodeImage(png);
    ASSERT_TRUE(img.ok()) << "entry " << i;
    // A width byte of 0 means 256; the same figure is checked against the height, so each image
    // must be square.
    const int stated = ico[entry] == 0 ? 256 : ico[entry];
    EXPECT_EQ(img.width, stated);
    EXPECT_EQ(img.height, stated);
  }
}

}  // namespace
