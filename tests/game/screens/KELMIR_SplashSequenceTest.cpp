#include <gtest/gtest.h>

#include "game/screens/KELMIR_SplashSequence.h"

#include <string>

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

// Sample frames of every phase (frame 1 is the first update): which picture
// fades, which is fully shown, and the frames between phases that set none.
TEST(SplashSequence, EveryPhaseShowsItsPictures)
{
    const struct {
        int frame, phase;
        bool set;
        float white, maker, black, team;
    } cases[] = {
        {1, 1, true, 1.0f, 1, 0, 0},       {21, 1, true, 0.5f, 1, 0, 0},  {42, 2, false, 0, 0, 0, 0},
        {43, 2, true, 0, 1, 0, 0},         {163, 2, true, 0, 1, 0, 0},    {164, 3, false, 0, 0, 0, 0},
        {175, 3, true, 0, 0.75f, 1, 0},    {206, 4, false, 0, 0, 0, 0},   {217, 4, true, 0, 0, 0.75f, 1},
        {248, 5, false, 0, 0, 0, 0},       {249, 5, true, 0, 0, 0, 1},    {369, 5, true, 0, 0, 0, 1},
        {370, 6, false, 0, 0, 0, 0},       {401, 6, true, 0, 0, 0, 0.25f}, {412, 7, false, 0, 0, 0, 0},
    };
    SplashSequence s;
    int frame = 0;
    for (const auto& c : cases) {
        SplashSequence::Frame f{};
        while (frame < c.frame) {
            f = s.Step(false);
            ++frame;
            ASSERT_FALSE(f.requestMenu) << "frame " << frame;
        }
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(s.GetPhase(), c.phase);
        EXPECT_EQ(f.setOpacities, c.set);
        if (!c.set)
            continue;
        EXPECT_FLOAT_EQ(f.opacity[SplashSequence::WhiteScreen], c.white);
        EXPECT_FLOAT_EQ(f.opacity[SplashSequence::MakerLogo], c.maker);
        EXPECT_FLOAT_EQ(f.opacity[SplashSequence::BlackScreen], c.black);
        EXPECT_FLOAT_EQ(f.opacity[SplashSequence::TeamLogo], c.team);
    }
    EXPECT_TRUE(s.Step(false).requestMenu) << "frame 413";
}
