#include <gtest/gtest.h>

#include "game/KELMIR_SplashSequence.h"

namespace {
// Frames until the menu is first asked for, with a key held in the given frames.
int FramesToMenu(bool (*keyDown)(int frame), int limit = 2000)
{
    SplashSequence s;
    for (int frame = 1; frame <= limit; ++frame)
        if (s.Step(keyDown(frame)).requestMenu)
            return frame;
    return -1;
}
} // namespace

TEST(SplashSequence, TimingAndKeys)
{
    // Six phases of 41, 121, 41, 41, 121 and 41 frames, each followed by a
    // frame that only changes the phase: the menu is asked for in the next.
    EXPECT_EQ(FramesToMenu([](int) { return false; }), 413);
    EXPECT_EQ(FramesToMenu([](int) { return true; }), 1) << "a key held from the start";
    // Phase 3 begins after 41 + 1 + 121 + 1 frames.
    EXPECT_EQ(FramesToMenu([](int f) { return f == 170; }), 170) << "a key during the logo fade";
    // Frame 42 only changes phase 1 to 2: a key there must still lead to the menu.
    EXPECT_EQ(FramesToMenu([](int f) { return f == 42; }), 43);
}

TEST(SplashSequence, OpacitiesFollowThePhases)
{
    SplashSequence s;
    SplashSequence::Frame f = s.Step(false);
    EXPECT_TRUE(f.setOpacities);
    EXPECT_FLOAT_EQ(f.opacity[SplashSequence::WhiteScreen], 1.0f);
    EXPECT_FLOAT_EQ(f.opacity[SplashSequence::MakerLogo], 1.0f);
    for (int i = 0; i < 20; ++i)
        f = s.Step(false);
    EXPECT_FLOAT_EQ(f.opacity[SplashSequence::WhiteScreen], 20.0f / 40.0f);
    for (int i = 0; i < 21; ++i)
        f = s.Step(false);
    EXPECT_FALSE(f.setOpacities) << "the phase change frame draws nothing";
    EXPECT_EQ(s.GetPhase(), 2);
}
