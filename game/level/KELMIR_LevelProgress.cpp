/*
 * Advances the main level through a fixed table of per-level rows, each holding the minion quotas,
 * a checkpoint and a floor frame. TryAdvance moves on only when the clock sits exactly at the end
 * time and the caller's live total is zero, then loads the new row and extends the end time.
 * TickClock runs the clock between those points. KindToSpawn answers for a census the level
 * supplies.
 */
#include "game/level/KELMIR_LevelProgress.h"

#include <cmath>

namespace {
// Row 0 is the tutorial and row 16 the empty row used for every level past 15.
struct Row {
    int quota[LevelProgress::KindCount]; // in the kinds' spawn order
    int checkpoint;
    int backgroundFrame;
};

// Quotas of each level as it begins (index = level; 16 and beyond: none).
const Row rows[17] = {
    {{0, 0, 0, 0, 0, 0}, -1, -1},    {{10, 0, 0, 0, 0, 0}, -1, -1},  {{15, 5, 0, 0, 0, 0}, -1, -1},
    {{20, 5, 0, 0, 0, 0}, -1, -1},   {{24, 7, 0, 0, 0, 0}, -1, -1},  {{10, 0, 0, 0, 0, 0}, -1, 1},
    {{20, 10, 5, 0, 0, 0}, 5, -1},   {{15, 10, 5, 2, 0, 0}, -1, -1}, {{10, 7, 10, 0, 5, 0}, -1, -1},
    {{0, 5, 20, 5, 0, 2}, -1, -1},   {{0, 0, 10, 0, 0, 5}, -1, 2},   {{0, 0, 15, 10, 5, 0}, 10, -1},
    {{0, 0, 10, 5, 10, 5}, -1, -1},  {{0, 0, 0, 0, 15, 10}, -1, -1}, {{0, 0, 0, 0, 20, 15}, -1, -1},
    {{0, 0, 0, 0, 15, 10}, -1, -1},  {{0, 0, 0, 0, 0, 0}, -1, -1},
};
} // namespace

const char* LevelProgress::LiveName(int kind)
{
    return kind >= 0 && kind < KindCount ? MinionKinds::Name(KindOf(kind)) : "";
}

const char* LevelProgress::MasterName(int kind)
{
    return kind >= 0 && kind < KindCount ? MinionKinds::Master(KindOf(kind)) : "";
}

void LevelProgress::Reset()
{
    level = 0;
    clock = 0;
    endTime = 0;
    for (int& q : quota)
        q = 0;
    liveTotal = 0;
    spawnInterval = 80;
    spawnTimer = 0;
    bossSpawned = false;
}

void LevelProgress::StartAt(int checkpoint)
{
    level = checkpoint;
    if (level == 0)
        StartLevelOne();
}

void LevelProgress::StartLevelOne()
{
    level = 1;
    endTime = 1200;
    quota[MinionKinds::Of(MinionKinds::Geometrash).spawnRank] = 10;
}

LevelProgress::Advance LevelProgress::TryAdvance()
{
    Advance result{false, -1, -1};
    // Both conditions are required, so a level whose time is up still waits until its last minion
    // is gone.
    if (clock != endTime || liveTotal != 0)
        return result;
    ++level;
    // The end time accumulates: it is 1200 after StartLevelOne, 2400 at level 2, and level 6 adds
    // 1800.
    endTime += level < 6 ? 1200 : level < 11 ? 1800 : 2400;
    const Row& row = rows[level < 16 ? level : 16];
    for (int k = 0; k < KindCount; ++k)
        quota[k] = row.quota[k];
    result.checkpoint = row.checkpoint;
    result.backgroundFrame = row.backgroundFrame;
    // Starting from 80, the interval drops 5 at levels 3, 6, 9 and so on, and stops once it
    // reaches 15.
    if (level % 3 == 0 && spawnInterval > 15)
        spawnInterval -= 5;
    bossSpawned = false;
    result.advanced = true;
    return result;
}

int LevelProgress::BossOfLevel() const
{
    return level == 5 ? 1 : level == 10 ? 2 : level == 15 ? 3 : 0;
}

int LevelProgress::FloorFrame(int level)
{
    int frame = 0;
    // Keeps the last row frame at or below the level, so level 7 takes row 5's frame 1.
    for (int l = 1; l <= level && l < 16; ++l)
        if (rows[l].backgroundFrame >= 0)
            frame = rows[l].backgroundFrame;
    return frame;
}

void LevelProgress::TickClock()
{
    // Level 0 also counts as a multiple of 5, so the clock stays still in the tutorial too.
    if (level % 5 != 0 && clock < endTime)
        ++clock;
}

void LevelProgress::EndTime()
{
    clock = endTime;
    liveTotal = 0;
}

int LevelProgress::KindToSpawn(const int live[KindCount]) const
{
    if (clock >= endTime)
        return -1;
    // Kinds earlier in spawn order win: a later kind gets points only once every earlier quota is
    // met.
    for (int k = 0; k < KindCount; ++k)
        if (quota[k] != 0 && live[k] < quota[k])
            return k;
    return -1;
}

void LevelProgress::SpawnPoint(int angle, int& x, int& y)
{
    const double a = double(angle) * 3.14159265358979323846 / 180.0;
    // The point lies on a ring of radius about 848 turned 45 degrees; angle 0 gives (600, 600) and
    // 90 gives (-600, 600).
    x = int(600.0 * (std::cos(a) - std::sin(a)));
    y = int(600.0 * (std::cos(a) + std::sin(a)));
}
