#pragma once

#include "game/KELMIR_MinionKinds.h"

// The main level's progression as plain state: the level counter, its clock
// and end time, the quota of each minion kind, the wave interval and the
// checkpoints. The level class feeds it censuses and acts on what it answers.
class LevelProgress {
public:
    // Kinds are counted here in the table's spawn order.
    enum { KindCount = MinionKinds::SpawnCount };
    enum { SpawnPoints = 12, LastLevel = 15 };

    static MinionKinds::Id KindOf(int kind) { return MinionKinds::BySpawnRank(kind); }
    static const char* LiveName(int kind);
    static const char* MasterName(int kind);

    LevelProgress() { Reset(); }
    // Everything to its value before the level starts.
    void Reset();
    // Play starts at the checkpoint (0, 5 or 10); at 0 that is level 1.
    void StartAt(int checkpoint);
    // The tutorial ends: level 1.
    void StartLevelOne();

    // What a level advance asks the level to change besides the counters.
    struct Advance {
        bool advanced;
        int checkpoint;      // -1: unchanged
        int backgroundFrame; // -1: unchanged
    };
    // Moves on when the level's time is up and no minion is alive.
    Advance TryAdvance();

    // The boss entering at this level: 0 none, 1 first boss, 2 second, 3 troll.
    int BossOfLevel() const;
    bool IsBossLevel() const { return level > 0 && level % 5 == 0; }
    // One frame of level time, except on boss levels and at the end time.
    void TickClock();
    // The level's time runs out at once (test key).
    void EndTime();
    // The floor frame shown during a level: that of the last boss level
    // reached (0 before the first).
    static int FloorFrame(int level);
    // The kind that a spawn point gets for these live counts, or -1.
    int KindToSpawn(const int live[KindCount]) const;
    // Spawn point i (0..11) of a wave whose first angle is `start` degrees.
    static void SpawnPoint(int angle, int& x, int& y);

    int level;
    int clock;
    int endTime;
    int quota[KindCount];
    int liveTotal;
    int spawnInterval;
    int spawnTimer;
    bool bossSpawned;
};
