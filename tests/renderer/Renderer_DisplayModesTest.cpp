/*
 * Tests how a list of offered display modes is searched for the mode closest to a request, grouped
 * into depths, resolutions and rates, and printed as a table. It also tests how an adapter tests
 * and applies a requested mode. DisplayModes is built straight from a vector here, so no device is
 * involved, and the adapter runs without a window.
 */
#include <gtest/gtest.h>

#include "renderer/Renderer_Adapter.h"
#include "renderer/Renderer_DisplayModes.h"

namespace {

using Renderer::DisplayMode;
using Renderer::DisplayModes;

struct BestModeCase {
  const char* name;
  std::vector<DisplayMode> offered;
  DisplayMode request;
  DisplayMode expected;
};

TEST(DisplayModes, BestModeChoice) {
  // Traced cases: a request for 85 Hz against 60, 70 and 75 picks 75, the highest below it. A
  // 24-bit request skips 16 and takes 32. An oversized request takes the largest depth (32), the
  // largest resolution (1280 x 1024) and that resolution's highest rate (75), even though 800 x
  // 600 offers 85.
  const BestModeCase table[] = {
      {"highest rate below the request when none reaches it",
       {{1024, 768, 32, 60}, {1024, 768, 32, 70}, {1024, 768, 32, 75}},
       {1024, 768, 32, 85},
       {1024, 768, 32, 75}},
      {"first depth at least the request",
       {{1024, 768, 16, 60}, {1024, 768, 32, 60}},
       {1024, 768, 24, 60},
       {1024, 768, 32, 60}},
      {"a wider resolution wins even when less tall",
       {{800, 600, 32, 60}, {1024, 600, 32, 60}, {1152, 864, 32, 60}, {1280, 720, 32, 60}},
       {1024, 768, 32, 60},
       {1152, 864, 32, 60}},
      {"larger than everything: largest depth, resolution and rate",
       {{640, 480, 16, 60}, {1024, 768, 32, 60}, {1280, 1024, 32, 60}, {1280, 1024, 32, 75},
        {800, 600, 32, 85}},
       {4000, 3000, 64, 200},
       {1280, 1024, 32, 75}},
      {"an exact match",
       {{1024, 768, 32, 60}, {1024, 768, 32, 85}, {1280, 1024, 32, 85}},
       {1024, 768, 32, 85},
       {1024, 768, 32, 85}},
  };
  for (const BestModeCase& c : table) {
    DisplayModes modes(c.offered);
    DisplayMode best;
    ASSERT_TRUE(modes.FindBestDisplayMode(c.request, best)) << c.name;
    EXPECT_EQ(best, c.expected) << c.name;
  }
}

// With nothing offered the search reports failure and gives no mode.
TEST(DisplayModes, NoModesMeansNoBestMode) {
  DisplayModes modes(std::vector<DisplayMode>{});
  DisplayMode best;
  EXPECT_FALSE(modes.FindBestDisplayMode(DisplayMode(1024, 768, 32, 60), best));
}

TEST(DisplayModes, GroupsDepthsResolutionsAndRatesWithoutRepeats) {
  // The repeated 1024 x 768 x 32 x 85 still counts in GetModes (5 entries). The grouped lists hold
  // each depth, resolution and rate once, in ascending order, and a depth that is not offered
  // gives an empty rate list.
  DisplayModes modes({{1024, 768, 32, 85},
                      {800, 600, 16, 60},
                      {1024, 768, 32, 60},
                      {1024, 768, 32, 85},
                      {800, 600, 32, 75}});
  EXPECT_EQ(modes.GetModes().size(), 5u);
  EXPECT_EQ(modes.GetColorDepths(), (std::vector<int>{16, 32}));
  EXPECT_EQ(modes.GetResolutions(32), (std::vector<DisplayModes::Resolution>{{800, 600}, {1024, 768}}));
  EXPECT_EQ(modes.GetRefreshRates(32, {1024, 768}), (std::vector<int>{60, 85}));
  EXPECT_TRUE(modes.GetRefreshRates(24, {1024, 768}).empty());
}

TEST(DisplayModes, ModeListText) {
  DisplayModes modes({{1024, 768, 32, 85}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, {640, 480, 16, 60}});
  // Rows are ordered by depth, then resolution, with rates ascending and each one followed by a
  // space. The width is right-aligned to end at column 17 and the height is padded to four
  // characters, so 640 X 480 prints as "640 X  480".
  const std::string expected =
      "Color Bits    Resolution    Refresh Rates\r\n"
      "==========    ==========    =============\r\n"
      "16\r\n"
      "              640 X  480    60 \r\n"
      "32\r\n"
      "             1024 X  768    60 75 85 \r\n";
  EXPECT_EQ(modes.FormatModeList(), expected);
}

TEST(Adapter, TestFollowsTheModeListAndRestoreNeedsAnEarlierSwitch) {
  // The only listed mode is 60 Hz, yet TestDisplayMode accepts a request for 85 Hz, so the test
  // checks the list for a usable mode rather than an exact one. ApplyDisplayMode(false) records no
  // change.
  Renderer::Adapter withModes(DisplayModes({{1024, 768, 32, 60}}));
  withModes.SetRequestedMode(DisplayMode(1024, 768, 32, 85));
  EXPECT_TRUE(withModes.TestDisplayMode());
  withModes.ApplyDisplayMode(false);
  EXPECT_FALSE(withModes.IsModeChanged());

  Renderer::Adapter empty(DisplayModes(std::vector<DisplayMode>{}));
  empty.SetRequestedMode(DisplayMode(1024, 768, 32, 60));
  EXPECT_FALSE(empty.TestDisplayMode());
  // Without a window nothing can switch; the flag stays down.
  withModes.ApplyDisplayMode(true);
  EXPECT_FALSE(withModes.IsModeChanged());
}

}  // namespace
