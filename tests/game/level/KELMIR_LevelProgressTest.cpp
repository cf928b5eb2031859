/*
 * Tests LevelProgress without a running game. Its level data is checked through StartAt,
 * TryAdvance, KindToSpawn, TickClock and the static spawn-ring and floor helpers. Each test builds
 * its own LevelProgress and sets fields such as clock, liveTotal, quota and level by hand. This
 * puts the object just before the moment a rule decides.
 */
#include <gtest/gtest.h>

#include "game/level/KELMIR_LevelProgress.h"

#include <cmath>

namespace {
// One wave over the twelve points, each spawn counted by the next census.
int Wave(const LevelProgress& p, int live[LevelProgress::KindCount], int spawned[LevelProgress::KindCount])
{
    int total = 0;
    // KindToSpawn is asked once per point, and each spawn raises live at once, so the next point
    // sees it in the count.
    for (int point = 0; point < LevelProgress::SpawnPoints; ++point) {
        const int kind = p.KindToSpawn(live);
        if (kind < 0)
            continue;
        ++live[kind];
        ++spawned[kind];
        ++total;
    }
    return total;
}

// Runs the level's time out with no minion alive and advances.
LevelProgress::Advance Finish(LevelProgress& p)
{
    // TryAdvance needs both conditions: the clock at endTime and no minion left alive.
    p.clock = p.endTime;
    p.liveTotal = 0;
    return p.TryAdvance();
}
} // namespace

TEST(LevelProgress, FirstWaveOfLevelOne)
{
    LevelProgress p;
    p.StartAt(0);
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.endTime, 1200);
    int live[6] = {0}, spawned[6] = {0};
    EXPECT_EQ(Wave(p, live, spawned), 10) << "points 11 and 12 get none";
    // With 7 geometrash already alive, only 3 more spawn. The level's count is 10, and 7 + 3 = 10.
    live[0] = 7;
    int again[6] = {0};
    EXPECT_EQ(Wave(p, live, again), 3) << "a later wave tops the count up";
}

TEST(LevelProgress, GeometrashComesFirstAndQuotasCap)
{
    LevelProgress p;
    p.StartAt(0);
    Finish(p);
    ASSERT_EQ(p.level, 2);
    p.quota[0] = 40; // 20 geometrash missing
    p.quota[1] = 5;
    int live[6] = {20, 3, 0, 0, 0, 0}, spawned[6] = {0};
    // 20 geometrash are missing, but there are only 12 points. Geometrash is served first and
    // fills them all, so quadripectoral gets none despite its quota.
    EXPECT_EQ(Wave(p, live, spawned), 12);
    EXPECT_EQ(spawned[0], 12);
    EXPECT_EQ(spawned[1], 0);
    p.clock = p.endTime;
    int none[6] = {0};
    EXPECT_EQ(Wave(p, none, spawned), 0) << "no spawn once the time is up";
}

TEST(LevelProgress, AdvancesOnlyWithTimeUpAndNoMinion)
{
    LevelProgress p;
    p.StartAt(0);
    p.clock = p.endTime;
    p.liveTotal = 1;
    EXPECT_FALSE(p.TryAdvance().advanced);
    p.liveTotal = 0;
    p.clock = p.endTime - 1;
    EXPECT_FALSE(p.TryAdvance().advanced);
    p.clock = p.endTime;
    EXPECT_TRUE(p.TryAdvance().advanced);
    EXPECT_EQ(p.level, 2);
}

// Each row is the state after one more Finish, starting from level 1. A -1 in the checkpoint or
// background column means the advance is expected to report -1 there.
TEST(LevelProgress, TheWholeRun)
{
    const struct {
        int level, endTime, interval, checkpoint, background;
        int quota[6];
    } rows[] = {
        {2, 2400, 80, -1, -1, {15, 5, 0, 0, 0, 0}},   {3, 3600, 75, -1, -1, {20, 5, 0, 0, 0, 0}},
        {4, 4800, 75, -1, -1, {24, 7, 0, 0, 0, 0}},   {5, 6000, 75, -1, 1, {10, 0, 0, 0, 0, 0}},
        {6, 7800, 70, 5, -1, {20, 10, 5, 0, 0, 0}},   {7, 9600, 70, -1, -1, {15, 10, 5, 2, 0, 0}},
        {8, 11400, 70, -1, -1, {10, 7, 10, 0, 5, 0}}, {9, 13200, 65, -1, -1, {0, 5, 20, 5, 0, 2}},
        {10, 15000, 65, -1, 2, {0, 0, 10, 0, 0, 5}},  {11, 17400, 65, 10, -1, {0, 0, 15, 10, 5, 0}},
        {12, 19800, 60, -1, -1, {0, 0, 10, 5, 10, 5}}, {13, 22200, 60, -1, -1, {0, 0, 0, 0, 15, 10}},
        {14, 24600, 60, -1, -1, {0, 0, 0, 0, 20, 15}}, {15, 27000, 55, -1, -1, {0, 0, 0, 0, 15, 10}},
        {16, 29400, 55, -1, -1, {0, 0, 0, 0, 0, 0}},
    };
    LevelProgress p;
    p.StartAt(0);
    for (const auto& r : rows) {
        const LevelProgress::Advance a = Finish(p);
        ASSERT_TRUE(a.advanced);
        EXPECT_EQ(p.level, r.level);
        EXPECT_EQ(p.endTime, r.endTime) << r.level;
        EXPECT_EQ(p.spawnInterval, r.interval) << r.level;
        EXPECT_EQ(a.checkpoint, r.checkpoint) << r.level;
        EXPECT_EQ(a.backgroundFrame, r.background) << r.level;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(p.quota[k], r.quota[k]) << r.level << " kind " << k;
    }
    // The run goes 40 levels past the table, and the spawn interval must stay at 15 or more.
    for (int i = 0; i < 40; ++i)
        Finish(p);
    EXPECT_GE(p.spawnInterval, 15);
}

TEST(LevelProgress, CheckpointsResumeAfterTheBossLevel)
{
    const struct {
        int checkpoint, level, endTime, interval, boss;
    } cases[] = {{5, 6, 1800, 75, 1}, {10, 11, 2400, 80, 2}};
    for (const auto& c : cases) {
        LevelProgress p;
        // StartAt with a checkpoint leaves level at the checkpoint with clock and endTime both 0.
        // That lets the first TryAdvance pass at once. For example, checkpoint 5 gives level 6,
        // endTime 1800, interval 75.
        p.StartAt(c.checkpoint);
        EXPECT_EQ(p.level, c.checkpoint);
        EXPECT_EQ(p.BossOfLevel(), c.boss);
        EXPECT_TRUE(p.TryAdvance().advanced) << "clock and end time are both 0";
        EXPECT_EQ(p.level, c.level);
        EXPECT_EQ(p.endTime, c.endTime);
        EXPECT_EQ(p.spawnInterval, c.interval);
    }
}

TEST(LevelProgress, ClockStandsStillOnBossLevels)
{
    LevelProgress p;
    p.level = 5;
    p.endTime = 6000;
    p.clock = 4800;
    // On level 5 the clock holds at 4800, while on level 6 it ticks to 4801. After EndTime it does
    // not run past endTime.
    p.TickClock();
    EXPECT_EQ(p.clock, 4800);
    p.level = 6;
    p.TickClock();
    EXPECT_EQ(p.clock, 4801);
    p.EndTime();
    EXPECT_EQ(p.clock, p.endTime);
    p.TickClock();
    EXPECT_EQ(p.clock, p.endTime);
}

TEST(LevelProgress, SpawnRing)
{
    int x, y;
    LevelProgress::SpawnPoint(0, x, y);
    // Angle 0 gives (600, 600), and every point lies about 600·√2 ≈ 848.5 from the centre.
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 600);
    LevelProgress::SpawnPoint(90, x, y);
    EXPECT_EQ(x, -599) << "truncated toward zero";
    EXPECT_EQ(y, 600);
    for (int a = 30; a <= 360; a += 30) {
        LevelProgress::SpawnPoint(a, x, y);
        EXPECT_NEAR(std::sqrt(double(x) * x + double(y) * y), 848.5, 1.5) << a;
    }
}

TEST(LevelProgress, FloorOfEachPartOfTheGame)
{
    const struct {
        int level, frame;
    } cases[] = {{0, 0}, {1, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {15, 2}, {16, 2}};
    // Levels 0 to 4 give frame 0, 5 to 9 give frame 1, and 10 and up give frame 2.
    for (const auto& c : cases)
        EXPECT_EQ(LevelProgress::FloorFrame(c.level), c.frame) << c.level;
}
