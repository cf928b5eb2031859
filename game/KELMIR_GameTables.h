#pragma once

#include "game/KELMIR_MinionKinds.h"

#include <cstdint>

// Fixed numbers of the game: the characters, enemy stats as they grow with
// the difficulty level, enemy shot damage and the players' level thresholds.
namespace GameTables {

struct CharacterStats {
    const char* displayName;
    const char* animation;
    float speed;
    float fireCooldown; // frames
    float defence;
    bool fireHeld;      // fire while the key is down, or once per press
    float infoColor[4];
};

// Character 0 CS, 1 Math, 2 Art; a bad index gives the Art character.
const CharacterStats& Character(int character);

// Minion stats come in the kinds table's rows.
using MinionKind = MinionKinds::Id;

struct EnemyStats {
    int32_t health;         // health and maximum health
    float baseSpeed;
    int32_t attackInterval; // frames
    int32_t attackRange;    // world units
    int32_t damage;         // melee strike; 0 for shooters and the dummy
    int32_t experience;     // per kill, before the difficulty factor
};

// Stats of a minion spawned at difficulty d (d below 1 counts as 1).
EnemyStats MinionStats(MinionKind kind, int d);

enum BossKind { FirstBoss, SecondBoss, Troll, BossKindCount };
EnemyStats BossStats(BossKind kind, int d);

enum ShotKind { BossLaser, TrollLaser, SquareBullet, CurrentZap, ShotKindCount };
float ShotDamage(ShotKind kind, int d);

// Experience at which a player of character level L reaches L + 1, and the
// maximum health at level L.
int32_t NextThreshold(int level);
int32_t MaxHealth(int level);

} // namespace GameTables
