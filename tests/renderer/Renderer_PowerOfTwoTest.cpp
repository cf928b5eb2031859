/*
 * Checks the power-of-two rounding helpers, and the texture level and upload sizes built on them,
 * each against a table of inputs and expected results. The tables cover zero, exact powers and
 * both ends of the 32-bit range.
 */
#include <gtest/gtest.h>

#include "renderer/Internal_TextureLevels.h"
#include "renderer/Renderer_PowerOfTwo.h"

namespace {

// Ties round up: 3 is one away from both 2 and 4 and gives 4, and 96 is 32 from both 64 and 128
// and gives 128. Zero gives 1.
TEST(PowerOfTwo, NearestTiesGoUp) {
  const struct {
    uint32_t n, nearest;
  } table[] = {{0, 1},   {1, 1},    {2, 2},     {3, 4},          {5, 4},          {6, 8},
               {90, 64}, {96, 128}, {768, 1024}, {1024, 1024}, {0x80000001u, 0x80000000u}};
  for (const auto& c : table) EXPECT_EQ(Renderer::NearestPowerOfTwo(c.n), c.nearest) << c.n;
}

// Zero is not a power, and both its neighbours are 1. For 0xFFFFFFFF, the next power would need 33
// bits, so the expected result stays at 0x80000000.
TEST(PowerOfTwo, NextAndPrevious) {
  const struct {
    uint32_t n, next, previous;
    bool power;
  } table[] = {{0, 1, 1, false},  {1, 2, 1, true},   {2, 4, 1, true},  {3, 4, 2, false},
               {8, 16, 4, true},  {9, 16, 8, false}, {0x80000000u, 0x80000000u, 0x40000000u, true},
               {0xFFFFFFFFu, 0x80000000u, 0x80000000u, false}};
  for (const auto& c : table) {
    EXPECT_EQ(Renderer::NextPowerOfTwo(c.n), c.next) << c.n;
    EXPECT_EQ(Renderer::PreviousPowerOfTwo(c.n), c.previous) << c.n;
    EXPECT_EQ(Renderer::IsPowerOfTwo(c.n), c.power) << c.n;
  }
}

using Sizes = std::vector<Renderer::LevelSize>;

// 100 × 60 rounds to 128 × 64. Each mip level halves both sides, and a side that has reached 1
// stays 1, so 2 × 1 is followed by 1 × 1.
TEST(TextureLevelSizes, WithoutArbitrarySizesTheImageBecomesNearestPowersOfTwo) {
  EXPECT_EQ(Renderer::TextureLevelSizes(100, 60, false, false, 2048), (Sizes{{128, 64}}));
  EXPECT_EQ(Renderer::TextureLevelSizes(100, 60, true, false, 2048),
            (Sizes{{128, 64}, {64, 32}, {32, 16}, {16, 8}, {8, 4}, {4, 2}, {2, 1}, {1, 1}}));
}

TEST(TextureLevelSizes, ArbitrarySizesKeepTheImageAndLimitToTheMaximum) {
  EXPECT_EQ(Renderer::TextureLevelSizes(100, 60, false, true, 2048), (Sizes{{100, 60}}));
  // Halving rounds down: 25 gives 12 and 15 gives 7.
  EXPECT_EQ(Renderer::TextureLevelSizes(100, 60, true, true, 2048),
            (Sizes{{100, 60}, {50, 30}, {25, 15}, {12, 7}, {6, 3}, {3, 1}, {1, 1}}));
  // Only the side over the maximum is clamped; 60 is kept.
  EXPECT_EQ(Renderer::TextureLevelSizes(5000, 60, false, true, 2048), (Sizes{{2048, 60}}));
}

TEST(SurfaceUploadSize, RoundsBothSidesOnlyWhenNeeded) {
  using L = Renderer::LevelSize;
  EXPECT_EQ(Renderer::SurfaceUploadSize(100, 60, true, 2048), (L{100, 60}));
  // Without arbitrary sizes, 100 × 60 goes to the nearest powers, 128 × 64.
  EXPECT_EQ(Renderer::SurfaceUploadSize(100, 60, false, 2048), (L{128, 64}));
  // Sides that are already powers of two are left as they are.
  EXPECT_EQ(Renderer::SurfaceUploadSize(256, 64, false, 2048), (L{256, 64}));
  // Too large: both sides rounded and limited, even with arbitrary sizes.
  EXPECT_EQ(Renderer::SurfaceUploadSize(3000, 100, true, 2048), (L{2048, 128}));
}

}  // namespace
