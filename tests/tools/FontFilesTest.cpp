// Bitmap fonts: the metrics file has the exact layout the engine reads, the
// atlas is square and holds the grid, and every character the game writes
// with a font has a visible glyph in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "tools/ResourceFiles.h"

namespace {

using restest::les32;
using restest::le16;
using restest::le32;

struct FontUse {
  const char* font;
  std::vector<std::string> texts;  // strings the content shows in that font
};

const FontUse kFonts[] = {
    {"DefaultFont",
     {"speechtext!", "Welcome! :)", "Yeah, welcome!", "Try moving me\naround!!", "And me\ntoo!",
      " Once ready,\nmove to the\ngreen box!", "We have our\nown boxes\neach!",
      "It's time\nto kill\nsome enemies!", ":):):):)\n:):):):):):)", "Same ol'\ngreen boxes~",
      "But the maximum\nis up to\n40!", "You are now\ngiven 50 bombs...",
      "Awwwwww\nyeaaaaaaaaahh!", "Go crazy!\n Proceeding will bring\n you to lvl 1.", "Go splat!",
      "\nYUHITME\n LIKTAT!"}},
    {"STATUS_FONT",
     {"Press 0 to toggle mute Press - or + for volume control",
      "KELMIR (c) Quillworks team",
      "Weapon: Binary Flamethrower\nUnleash the flames of wrath!",
      "Bomb: Unit Circle\nCreate an impenetratable shield\nthat pushes back enemies for 5s!",
      "'Sucks to be you!' would be what\nZub-Arkwel would say to the poor",
      "Tor-Vin is BLOOOODY AWEEESOMEEE!", "Current Level:\n", "Time to next Level:\n",
      "Press Enter\nto join!", " Quadripectoral Kill Count", "0 killed", "0g",
      "Longest time spent in\nAchievement Box: 0 seconds",
      "Press ESC to pause\nPress 0 to toggle mute\nPress - or + to adjust volume",
      "0123456789/%."}},
    {"LEVEL_FONT", {"framerate", "60 fps 0123456789."}},
    {"CHARACTER_FONT", {"Lvl 1 Zub-Arkwel", "Lvl 1 Ul-Dra", "Lvl 12 Tor-Vin"}},
    {"ULDRAFONT", {" Ul-Dra "}},
    {"ZUBARKWELFONT", {" Zub-Arkwel "}},
    {"TORVINFONT", {" Tor-Vin "}},
};

struct Glyph {
  int code, width, advance, height, xOffset, spacing, yOffset;
};

struct Font {
  int cell = 0, lineHeight = 0, prefixCount = 0;
  std::vector<Glyph> glyphs;
  restest::Image atlas;  // read by loadFont
};

Font parse(const std::vector<uint8_t>& b) {
  Font f;
  f.prefixCount = int(le32(b, 0));
  const size_t header = 4 + 2 * size_t(f.prefixCount);
  f.cell = les32(b, header + 4 * 3);
  f.lineHeight = les32(b, header + 4 * 6);
  const size_t glyphs = header + 32;
  for (int i = 0; i < 96; ++i) {
    const size_t at = glyphs + 34 * size_t(i);
    f.glyphs.push_back(Glyph{le16(b, at), les32(b, at + 2), les32(b, at + 6), les32(b, at + 10),
                             les32(b, at + 22), les32(b, at + 26), les32(b, at + 30)});
  }
  return f;
}

// Reads a font's metrics file and its atlas, as the game does by name.
void loadFont(const std::string& name, Font* f) {
  const std::string base = "Fonts/" + name + "/" + name;
  const auto b = restest::readFile(base + ".fbf");
  ASSERT_FALSE(b.empty()) << base << ".fbf is missing";
  *f = parse(b);
  f->atlas = restest::loadImage(base + ".png");
  ASSERT_TRUE(f->atlas.ok()) << base << ".png is missing or not a PNG";
}

// Walks a text as the engine lays it out and calls visit(glyph index, pen x
// of its left edge, line number) for each visible character; a space only
// advances the pen and a new line sends it back to 0.
template <class Visit>
void layOut(const Font& f, const std::string& text, Visit visit) {
  int pen = 0, row = 0;
  for (char c : text) {
    if (c == '\n') {
      pen = 0;
      ++row;
      continue;
    }
    if (c == ' ') {
      pen += f.glyphs[0].advance;
      continue;
    }
    const int i = c - 32;
    const Glyph& g = f.glyphs[i];
    if (pen != 0) pen += g.spacing;
    visit(i, pen, row);
    pen += g.advance;
    if (pen != 0) pen -= g.spacing;
  }
}

void PrintTo(const FontUse& f, std::ostream* os) { *os << f.font; }

class FontTest : public ::testing::TestWithParam<FontUse> {};

TEST_P(FontTest, MetricsFileHasTheExactLayout) {
  const std::string base = std::string("Fonts/") + GetParam().font + "/" + GetParam().font;
  const auto b = restest::readFile(base + ".fbf");
  ASSERT_GE(b.size(), 4u) << base << ".fbf is missing";
  const uint32_t n = le32(b, 0);
  ASSERT_EQ(b.size(), 3300u + 2u * n);
  const Font f = parse(b);
  EXPECT_GT(f.cell, 0);
  EXPECT_GT(f.lineHeight, 0);
  for (int i = 0; i < 96; ++i) EXPECT_EQ(f.glyphs[i].code, 32 + i);
  // A single space is one space advance wide.
  EXPECT_GT(f.glyphs[0].advance, 0);
}

TEST_P(FontTest, AtlasIsSquareAndHoldsTheGrid) {
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont(GetParam().font, &f));
  const restest::Image& atlas = f.atlas;
  EXPECT_EQ(atlas.width, atlas.height);
  EXPECT_GE(atlas.width, 10 * f.cell);
}

TEST_P(FontTest, EveryCharacterTheContentWritesHasAGlyph) {
  const FontUse& use = GetParam();
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont(use.font, &f));
  const restest::Image& atlas = f.atlas;
  std::set<char> chars;
  for (const std::string& t : use.texts) chars.insert(t.begin(), t.end());
  for (char c = 33; c < 127; ++c) chars.insert(c);  // and the rest of printable ASCII
  for (char c : chars) {
    if (c == '\n' || c == ' ') continue;
    ASSERT_GE(c, 32) << "unexpected character in a content text";
    const int i = c - 32;
    const Glyph& g = f.glyphs[i];
    EXPECT_GT(g.advance, 0) << use.font << " '" << c << "'";
    EXPECT_GT(g.width, 0) << use.font << " '" << c << "'";
    EXPECT_GT(g.height, 0) << use.font << " '" << c << "'";
    // The glyph's box lies inside its cell, and the cell has ink.
    EXPECT_GE(g.yOffset, 0) << use.font << " '" << c << "'";
    EXPECT_LE(g.yOffset + g.height, f.cell + 1) << use.font << " '" << c << "'";
    const int x0 = (i % 10) * f.cell, y0 = (i / 10) * f.cell;
    EXPECT_GT(atlas.inkIn(x0, y0, f.cell, f.cell), 0) << use.font << " '" << c << "' has no ink";
  }
}

TEST_P(FontTest, GlyphInkStaysInsideItsCell) {
  // Ink touching a cell edge would bleed into the neighbour when filtered.
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont(GetParam().font, &f));
  const restest::Image& atlas = f.atlas;
  for (int i = 0; i < 96; ++i) {
    const int x0 = (i % 10) * f.cell, y0 = (i / 10) * f.cell;
    int edge = 0;
    for (int k = 0; k < f.cell; ++k) {
      edge += atlas.alpha(x0 + k, y0) > 0;
      edge += atlas.alpha(x0 + k, y0 + f.cell - 1) > 0;
      edge += atlas.alpha(x0, y0 + k) > 0;
      edge += atlas.alpha(x0 + f.cell - 1, y0 + k) > 0;
    }
    EXPECT_EQ(edge, 0) << GetParam().font << " glyph " << (32 + i);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, FontTest, ::testing::ValuesIn(kFonts),
                         [](const ::testing::TestParamInfo<FontUse>& info) {
                           return std::string(info.param.font);
                         });

// Texts placed over a picture must stay inside it. Each line is laid out as
// the engine lays it out (cells at pen - x offset, advances, spacing), and its
// ink is read from the atlas.
struct Placed {
  const char* font;
  const char* text;
  double x;            // the text's origin
  const char* panel;   // picture under it (Animations/), or null for the screen
  double panelX;       // the picture's centre
  double inset;        // border the text must not reach
};

const Placed kPlaced[] = {
    // Character selection: names, flavour, weapon and bomb texts on their portraits.
    {"ULDRAFONT", " Ul-Dra ", -372, "ULDRA", -330, 6},
    {"ZUBARKWELFONT", " Zub-Arkwel ", -82, "ZUBARKWEL", 0, 6},
    {"TORVINFONT", " Tor-Vin ", 269, "TORVIN", 330, 6},
    {"STATUS_FONT",
     "Ul-Dra is buff, tough, and wants\nto be your best friend! In close\nquarters combat, he is "
     "unmatched\ndue to the power of his flames!",
     -458, "ULDRA", -330, 8},
    {"STATUS_FONT",
     "'Sucks to be you!' would be what\nZub-Arkwel would say to the poor\nsaps on the receiving "
     "end of his\nvicious Vector attacks!",
     -132, "ZUBARKWEL", 0, 8},
    {"STATUS_FONT",
     "Tor-Vin is BLOOOODY AWEEESOMEEE!\nHe is the most versatile of the\nthree, being able to "
     "control his\npellet attack's detonation!",
     200, "TORVIN", 330, 8},
    {"STATUS_FONT", "Weapon: Binary Flamethrower\nUnleash the flames of wrath!", -450, "ULDRA", -330, 8},
    {"STATUS_FONT", "Weapon: Vector Arrows\nWield the Vectors of destiny!", -110, "ZUBARKWEL", 0, 8},
    {"STATUS_FONT", "Weapon: Paint Pellets\nExplodes for terrible damage!", 210, "TORVIN", 330, 8},
    {"STATUS_FONT", "Bomb: Overclock\nAn Area of Effect buff that boost\nallies vastly!", -460, "ULDRA", -330, 8},
    {"STATUS_FONT", "Bomb: Unit Circle\nCreate an impenetratable shield\nthat pushes back enemies for 5s!",
     -128, "ZUBARKWEL", 0, 8},
    {"STATUS_FONT", "Bomb: Fauvism\nHuge Area of Effect attack that\ndamages enemies on screen!", 197,
     "TORVIN", 330, 8},
    // Menu help line on the menu picture.
    {"STATUS_FONT", "Press 0 to toggle mute Press - or + for volume control", -184, "MAINMENU", 0, 8},
    // Pause menu captions and counters, with room for big counts.
    {"STATUS_FONT", " Quadripectoral Kill Count", -322, "PAUSEMENU", -6, 8},
    {"STATUS_FONT", "Exyournot Kill Count", -55, "PAUSEMENU", -6, 8},
    {"STATUS_FONT", "Longest time spent in\nAchievement Box: 8888 seconds", 152, "PAUSEMENU", -6, 8},
    {"STATUS_FONT", "Next time to reach for\nmore experience: 8888 seconds", 156, "PAUSEMENU", -6, 8},
    // HUD lines near the screen's edges.
    {"STATUS_FONT", "Press ESC to pause\nPress 0 to toggle mute\nPress - or + to adjust volume", 258, nullptr,
     0, 0},
    {"CHARACTER_FONT", "Lvl 10 Zub-Arkwel", 198, nullptr, 0, 0},
    {"LEVEL_FONT", "framerate", -450, nullptr, 0, 0},
};

void PrintTo(const Placed& p, std::ostream* os) { *os << p.font << " \"" << p.text << "\""; }

class PlacedTextTest : public ::testing::TestWithParam<Placed> {};

TEST_P(PlacedTextTest, StaysInsideItsPicture) {
  const Placed& p = GetParam();
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont(p.font, &f));
  const restest::Image& atlas = f.atlas;
  double panelWidth = 1024;
  if (p.panel) {
    const restest::Image panel = restest::loadImage(std::string("Animations/") + p.panel + ".png");
    ASSERT_TRUE(panel.ok()) << p.panel;
    panelWidth = panel.width;
  }
  const double lo = p.panelX - panelWidth / 2 + p.inset, hi = p.panelX + panelWidth / 2 - p.inset;
  double inkLeft = 1e9, inkRight = -1e9;
  layOut(f, p.text, [&](int i, int left, int) {
    const int x0 = (i % 10) * f.cell, y0 = (i / 10) * f.cell;
    for (int k = 0; k < f.cell; ++k)
      if (atlas.inkIn(x0 + k, y0, 1, f.cell) > 0) {
        inkLeft = std::min(inkLeft, p.x + left - f.glyphs[i].xOffset + k);
        inkRight = std::max(inkRight, p.x + left - f.glyphs[i].xOffset + k + 1);
      }
  });
  EXPECT_GE(inkLeft, lo) << p.text;
  EXPECT_LE(inkRight, hi) << p.text;
}

INSTANTIATE_TEST_SUITE_P(Content, PlacedTextTest, ::testing::ValuesIn(kPlaced),
                         [](const ::testing::TestParamInfo<Placed>& info) {
                           return std::string(info.param.font) + "_" + std::to_string(info.index);
                         });

// Counts the inked texels of a text, laid out as the engine lays it out,
// that do not land on a light, opaque pixel of a sprite frame under it. The
// text's origin and the sprite's centre are world positions (y up); frame
// (cellX, cellY, fw, fh) is the frame's rectangle in the picture.
struct Frame {
  const restest::Image* picture;
  int cellX, cellY, fw, fh;
  double x, y;    // the sprite's centre
  bool mirrored;  // drawn flipped horizontally
};

int inkOffLight(const Font& f, const std::string& text, double tx, double ty, const Frame& fr) {
  const restest::Image& atlas = f.atlas;
  int off = 0;
  layOut(f, text, [&](int i, int left, int row) {
    const int ax = (i % 10) * f.cell, ay = (i / 10) * f.cell;
    for (int y = 0; y < f.cell; ++y)
      for (int x = 0; x < f.cell; ++x) {
        if (atlas.alpha(ax + x, ay + y) < 128) continue;
        // The cell is drawn with its bottom edge on the line.
        const double wx = tx + left - f.glyphs[i].xOffset + x + 0.5;
        const double wy = ty - row * f.lineHeight + (f.cell - y - 0.5);
        const double dx = (wx - fr.x) * (fr.mirrored ? -1 : 1);
        const int px = int(std::floor(fr.fw / 2.0 + dx)), py = int(std::floor(fr.fh / 2.0 - (wy - fr.y)));
        if (px < 0 || py < 0 || px >= fr.fw || py >= fr.fh) {
          ++off;
          continue;
        }
        const uint8_t* rgba =
            &fr.picture->rgba[(size_t(fr.cellY + py) * fr.picture->width + fr.cellX + px) * 4];
        if (rgba[3] < 250 || rgba[0] + rgba[1] + rgba[2] < 600) ++off;
      }
  });
  return off;
}

// Speech: the bubble is placed 64 units from the speaker on both axes and the
// line is written from (bubble x - 30, bubble y + 15) downward. Every inked
// pixel of a line must land on the bubble's light body, in each of the four
// frames with a tail.
const char* const kSpeechLines[] = {
    "speechtext!", "Welcome! :)", "Try moving me\naround!!", " Once ready,\nmove to the\ngreen box!",
    "It's time\nto kill\nsome enemies!", ":):):):)\n:):):):):):)", "But the maximum\nis up to\n40!",
    "You are now\ngiven 50 bombs...", "Awwwwww\nyeaaaaaaaaahh!",
    "Go crazy!\n Proceeding will bring\n you to lvl 1.", "\nYUHITME\n LIKTAT!",
    "I want to\n be your\n BEST FRIEND.", "This is\n BLOOOOODY\n AWESOME!",
    "My pectorals\n are not thick\n enough...", "ruoy ruoy\n ruoy ruoy ruoy", "I AM COMING\nFOR YOU.",
};

TEST(SpeechBubble, LinesAreWrittenOnTheBubble) {
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont("DefaultFont", &f));
  const restest::Image sheet = restest::loadImage("Animations/SPEECH.png");
  ASSERT_TRUE(sheet.ok());
  const int columns = 3, rows = 2, fw = sheet.width / columns, fh = sheet.height / rows;
  for (int frame = 0; frame < 4; ++frame) {
    // Frame k is cell (k % 3, k / 3), rows counted from the bottom.
    const Frame fr{&sheet, (frame % columns) * fw, (rows - 1 - frame / columns) * fh, fw, fh, 0, 0, false};
    for (const char* line : kSpeechLines)
      EXPECT_EQ(inkOffLight(f, line, -30, 15, fr), 0)
          << "frame " << frame << ": \"" << line << "\" leaves the bubble";
  }
}

// The players' info texts ("Lvl N name", tinted with the hero's pure red,
// blue or green) must sit on the light name tab of their panels: the first
// panel at (-375, 290), the second the same picture mirrored at (370, 290).
TEST(PlayerPanels, InfoTextsSitOnTheNameTab) {
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont("CHARACTER_FONT", &f));
  const restest::Image panel = restest::loadImage("Animations/PLAYERBAR.png");
  ASSERT_TRUE(panel.ok());
  const struct {
    double textX, panelX;
    bool mirrored;
  } players[] = {{-392, -375, false}, {198, 370, true}};
  for (const auto& p : players)
    for (const char* text : {"Lvl 1 Ul-Dra", "Lvl 99 Zub-Arkwel", "Lvl 10 Tor-Vin"}) {
      const Frame fr{&panel, 0, 0, panel.width, panel.height, p.panelX, 290, p.mirrored};
      EXPECT_EQ(inkOffLight(f, text, p.textX, 332, fr), 0) << text << " at x " << p.textX;
    }
}

// The menu's help line lies in the play layer, which the camera shows
// magnified (600 units tall on 768 pixels), while the buttons lie in the
// screen-space HUD. On screen the line must run between the Quit button
// (left, centre x -380) and the Credits button (right, centre x 380).
TEST(MenuHelpLine, RunsBetweenTheBottomButtons) {
  Font f;
  ASSERT_NO_FATAL_FAILURE(loadFont("STATUS_FONT", &f));
  const restest::Image quit = restest::loadImage("Animations/QUITBUTTON.png");
  const restest::Image credits = restest::loadImage("Animations/CREDITSBUTTON.png");
  ASSERT_TRUE(quit.ok() && credits.ok());
  const double x = -184, magnify = 768.0 / 600.0;
  double inkLeft = 1e9, inkRight = -1e9;
  layOut(f, "Press 0 to toggle mute Press - or + for volume control", [&](int i, int left, int) {
    const int x0 = (i % 10) * f.cell, y0 = (i / 10) * f.cell;
    for (int k = 0; k < f.cell; ++k)
      if (f.atlas.inkIn(x0 + k, y0, 1, f.cell) > 0) {
        inkLeft = std::min(inkLeft, x + left - f.glyphs[i].xOffset + k);
        inkRight = std::max(inkRight, x + left - f.glyphs[i].xOffset + k + 1);
      }
  });
  // Frames are half the 2 x 2 sheets wide.
  EXPECT_GT(inkLeft * magnify, -380 + quit.width / 4.0) << "the first letters hide under Quit";
  EXPECT_LT(inkRight * magnify, 380 - credits.width / 4.0) << "the last letters hide under Credits";
}

}  // namespace
