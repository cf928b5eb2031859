// GUI skins: each element table matches its texture, every element a
// control asks for is there and drawn, the guides cut each element into
// nine pieces, and the states a control switches between look different.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/ResourceFiles.h"

namespace {

using restest::Image;

struct Element {
  float x, y, w, h, left, right, bottom, top;
};

struct Skin {
  const char* name;
  int elements;  // what the controls using the skin index
};

const Skin kSkins[] = {
    {"DefaultButtonSkin", 5},       // normal, pressed, hover, focused, disabled
    {"DefaultRadioButtonSkin", 10}, // five looks unchecked, five checked
    {"DefaultFormSkin", 7},         // caption, left, right, bottom, close x 3
    {"DefaultFormSkin0", 7},        // the GUI main menu's form, laid out the same
    // The GUI main menu's buttons: normal, pressed, hover, focused, disabled.
    {"newgamebutton0", 5},
    {"loadgamebutton0", 5},
    {"quitbutton", 5},
    {"1playerbutton0", 5},
    {"2playerbutton0", 5},
    {"tutbutton0", 5},
    {"notutbutton0", 5},
};

std::vector<Element> readTable(const std::string& name) {
  const std::vector<uint8_t> b = restest::readFile("Skins/" + name + "/" + name + ".gui");
  std::vector<Element> out;
  if (b.size() < 4) return out;
  const int32_t count = restest::les32(b, 0);
  EXPECT_EQ(b.size(), 4 + size_t(count) * 32) << name;
  for (int32_t i = 0; i < count && 4 + size_t(i + 1) * 32 <= b.size(); ++i) {
    float v[8];
    for (int k = 0; k < 8; ++k) v[k] = restest::lef32(b, 4 + size_t(i) * 32 + size_t(k) * 4);
    out.push_back({v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
  }
  return out;
}

// Pixel of the element at a point given from its lower-left corner (the
// table counts y up from the texture's bottom edge; the image rows run down).
const uint8_t* pixel(const Image& img, const Element& e, float fx, float fy) {
  const int x = int(e.x + fx);
  const int y = img.height - 1 - int(e.y + fy);
  return &img.rgba[(size_t(y) * img.width + x) * 4];
}

TEST(SkinFiles, EveryElementLiesInItsTextureAndIsCutIntoNinePieces) {
  for (const Skin& skin : kSkins) {
    SCOPED_TRACE(skin.name);
    const std::vector<Element> table = readTable(skin.name);
    ASSERT_EQ(int(table.size()), skin.elements);
    const Image img = restest::loadImage(std::string("Skins/") + skin.name + "/" + skin.name + ".png");
    ASSERT_TRUE(img.ok());
    for (size_t i = 0; i < table.size(); ++i) {
      const Element& e = table[i];
      SCOPED_TRACE(i);
      EXPECT_GE(e.x, 0);
      EXPECT_GE(e.y, 0);
      EXPECT_LE(e.x + e.w, img.width);
      EXPECT_LE(e.y + e.h, img.height);
      EXPECT_TRUE(0 <= e.left && e.left <= e.right && e.right <= e.w);
      EXPECT_TRUE(0 <= e.bottom && e.bottom <= e.top && e.top <= e.h);
      const int top = img.height - int(e.y + e.h);
      EXPECT_GT(img.inkIn(int(e.x), top, int(e.w), int(e.h)), int(e.w * e.h) / 3) << "element is mostly empty";
    }
  }
}

TEST(SkinFiles, TheStatesAControlShowsLookDifferent) {
  // Centre colours of elements that must be told apart at a glance.
  const struct {
    const char* skin;
    std::vector<int> elements;
    float fx, fy;  // where to look, as fractions of the element
  } groups[] = {
      {"DefaultButtonSkin", {0, 1, 2, 4}, 0.5f, 0.5f},  // normal, pressed, hover, disabled
      {"DefaultRadioButtonSkin", {1, 6}, 0.5f, 0.5f},   // unchecked, checked: the dot
      {"DefaultFormSkin", {4, 5, 6}, 0.5f, 0.2f},       // close button, below its cross
      {"DefaultFormSkin0", {4, 5, 6}, 0.5f, 0.2f},
      // Lettered buttons, below the lettering.
      {"newgamebutton0", {0, 1, 2, 4}, 0.5f, 0.15f},
      {"tutbutton0", {0, 1, 2, 4}, 0.5f, 0.15f},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.skin);
    const std::vector<Element> table = readTable(g.skin);
    const Image img = restest::loadImage(std::string("Skins/") + g.skin + "/" + g.skin + ".png");
    ASSERT_TRUE(img.ok());
    for (size_t a = 0; a < g.elements.size(); ++a) {
      for (size_t b = a + 1; b < g.elements.size(); ++b) {
        const Element& ea = table.at(size_t(g.elements[a]));
        const Element& eb = table.at(size_t(g.elements[b]));
        const uint8_t* pa = pixel(img, ea, ea.w * g.fx, ea.h * g.fy);
        const uint8_t* pb = pixel(img, eb, eb.w * g.fx, eb.h * g.fy);
        const int diff = std::abs(pa[0] - pb[0]) + std::abs(pa[1] - pb[1]) + std::abs(pa[2] - pb[2]);
        EXPECT_GT(diff, 40) << "elements " << g.elements[a] << " and " << g.elements[b];
      }
    }
  }
}

TEST(SkinFiles, MenuButtonElementsHaveTheButtonsSizeAndTheirLettering) {
  // Drawn at the size the form gives each button, so nothing is stretched.
  const struct {
    const char* skin;
    float w;
  } buttons[] = {{"newgamebutton0", 200}, {"loadgamebutton0", 200}, {"quitbutton", 200}, {"1playerbutton0", 150},
                 {"2playerbutton0", 150}, {"tutbutton0", 150},      {"notutbutton0", 150}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.skin);
    for (const Element& e : readTable(b.skin)) {
      EXPECT_EQ(e.w, b.w);
      EXPECT_EQ(e.h, 60.0f);
    }
  }
  // The lettering differs between two buttons of one size.
  const Image ia = restest::loadImage("Skins/1playerbutton0/1playerbutton0.png");
  const Image ic = restest::loadImage("Skins/2playerbutton0/2playerbutton0.png");
  ASSERT_TRUE(ia.ok() && ic.ok());
  EXPECT_NE(ia.rgba, ic.rgba);
}

TEST(SkinFiles, OverlayArrowsExist) {
  for (const char* name : {"ComboDown.png", "ComboDownDisabled.png"}) {
    const Image img = restest::loadImage(std::string("Skins/Overlays/") + name);
    ASSERT_TRUE(img.ok()) << name;
    EXPECT_GT(img.inkIn(0, 0, img.width, img.height), 20) << name;
  }
}

}  // namespace
