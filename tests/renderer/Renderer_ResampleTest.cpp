#include <gtest/gtest.h>

#include <string>

#include "renderer/Renderer_ImageDecoding.h"

namespace {

// One grey level per source pixel in red and blue; green and alpha differ so
// a mixed-up channel shows as a wrong byte.
Renderer::DecodedImage Grey(int width, int height, std::initializer_list<int> levels) {
  Renderer::DecodedImage image;
  image.width = width;
  image.height = height;
  for (int v : levels) {
    const uint8_t b = static_cast<uint8_t>(v);
    image.pixels.insert(image.pixels.end(), {b, static_cast<uint8_t>(255 - b), b, static_cast<uint8_t>(b / 2 * 2)});
  }
  return image;
}

struct Case {
  const char* what;
  Renderer::DecodedImage source;
  int width, height;
  std::vector<int> expected;  // red channel per destination pixel
};

}  // namespace

// Area averaging rounds half up, whether the factor is whole (integer sums)
// or not (weighted sums).
TEST(Resample, AveragesTheCoveredAreaAndRoundsHalfUp) {
  const Case cases[] = {
      {"2x2 to 1, a half rounds up", Grey(2, 2, {1, 1, 0, 0}), 1, 1, {1}},
      {"2x2 to 1, a quarter rounds down", Grey(2, 2, {1, 0, 0, 0}), 1, 1, {0}},
      {"2x2 to 1, near the top", Grey(2, 2, {255, 255, 255, 254}), 1, 1, {255}},
      {"3 to 1, a third", Grey(3, 1, {10, 11, 11}), 1, 1, {11}},
      {"4x2 to 2x1, columns stay apart", Grey(4, 2, {0, 2, 100, 100, 0, 0, 200, 201}), 2, 1, {1, 150}},
      {"1x4 to 1x2, rows stay apart", Grey(1, 4, {8, 9, 50, 51}), 1, 2, {9, 51}},
      {"3 to 2, half pixels weigh a half", Grey(3, 1, {0, 90, 30}), 2, 1, {30, 50}},
      {"2 to 3, growing repeats", Grey(2, 1, {10, 40}), 3, 1, {10, 25, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renderer::DecodedImage out;
    Renderer::ResampleImage(c.source, c.width, c.height, out);
    ASSERT_EQ(out.width, c.width);
    ASSERT_EQ(out.height, c.height);
    ASSERT_EQ(out.pixels.size(), c.expected.size() * 4);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(out.pixels[i * 4], c.expected[i]);
      EXPECT_EQ(out.pixels[i * 4 + 2], c.expected[i]);
    }
  }
}

// Mip chains reuse the sums of the level before when its blocks nest; every
// level must still be the bytes of scaling the source alone, including the
// levels that do not nest and the ones after them.
TEST(Resample, LevelChainsGiveTheBytesOfScalingTheSourceAlone) {
  const struct {
    int width, height;
    std::vector<std::pair<int, int>> sizes;
  } chains[] = {
      {16, 8, {{16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}},
      {100, 60, {{100, 60}, {50, 30}, {25, 15}, {12, 7}, {6, 3}, {3, 1}, {1, 1}}},
      {24, 9, {{12, 4}, {6, 3}, {3, 1}, {1, 1}}},
      {5, 7, {{8, 8}, {4, 4}, {2, 2}, {1, 1}}},
  };
  for (const auto& chain : chains) {
    Renderer::DecodedImage source;
    source.width = chain.width;
    source.height = chain.height;
    for (int i = 0; i < chain.width * chain.height * 4; ++i) source.pixels.push_back(static_cast<uint8_t>(i * 97 % 251));
    const std::vector<Renderer::DecodedImage> levels = Renderer::ResampleLevels(source, chain.sizes);
    ASSERT_EQ(levels.size(), chain.sizes.size());
    for (size_t i = 0; i < levels.size(); ++i) {
      SCOPED_TRACE(std::to_string(chain.width) + "x" + std::to_string(chain.height) + " level " + std::to_string(i));
      Renderer::DecodedImage alone;
      Renderer::ResampleImage(source, chain.sizes[i].first, chain.sizes[i].second, alone);
      EXPECT_EQ(levels[i].width, alone.width);
      EXPECT_EQ(levels[i].height, alone.height);
      EXPECT_EQ(levels[i].pixels, alone.pixels);
    }
  }
}
