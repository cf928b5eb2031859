/*
 * Holds the game's fixed numbers and grows enemy stats with the difficulty by running one loop
 * step per level above 1. Character and minion rows are found by index, with a fallback row for
 * bad input. MinionStats and BossStats add fixed amounts each step, raise speed every fifth step
 * and shorten the attack interval every third. Finish turns the speed tenths into a float.
 * ShotDamage and the player level tables are closed formulas.
 */
#include "game/KELMIR_GameTables.h"

#include <algorithm>

namespace GameTables {

namespace {

const CharacterStats characters[3] = {
    {"Ul-Dra", "CS_DOZERO", 1.0f, 1.0f, 1.3f, true, {1.0f, 0.0f, 0.0f, 1.0f}},
    {"Zub-Arkwel", "MATH_DOZERO", 0.8f, 30.0f, 1.1f, true, {0.0f, 0.0f, 1.0f, 1.0f}},
    {"Tor-Vin", "ART_DOZERO", 1.2f, 30.0f, 1.0f, false, {0.0f, 0.6f, 0.0f, 1.0f}},
};

// Speeds are kept in tenths while they grow: adding 0.1 in floats drifts
// below the cap and would allow one step too many.
struct Growth {
    MinionKind kind;
    int32_t health;
    // Speed rises one tenth every fifth step, until it reaches the cap.
    int speedTenths, speedCapTenths;
    // The interval falls by 5 every third step while it is above the floor.
    int32_t interval, intervalFloor;
    // The damage grows by damageStep each step; range and experience never grow.
    int32_t range, damage, damageStep, experience;
};

constexpr Growth minions[MinionKinds::Count] = {
    {MinionKinds::Geometrash, 100, 5, 10, 35, 20, 60, 4, 4, 5},
    {MinionKinds::Dummytrash, 100, 5, 10, 35, 20, 60, 0, 0, 0},
    {MinionKinds::Quadripectoral, 100, 3, 8, 65, 35, 250, 0, 0, 7},
    {MinionKinds::ExYour, 100, 5, 10, 35, 20, 50, 4, 4, 9},
    {MinionKinds::ExYourNot, 100, 5, 10, 35, 20, 50, 4, 4, 14},
    {MinionKinds::And, 100, 3, 8, 80, 45, 180, 0, 0, 10},
    {MinionKinds::AndNot, 100, 3, 8, 80, 45, 180, 0, 0, 15},
};

constexpr bool GrowthInKindOrder()
{
    for (int k = 0; k < MinionKinds::Count; ++k)
        if (minions[k].kind != k)
            return false;
    return true;
}
// MinionStats indexes minions by kind, so each row must sit at its kind's index.
static_assert(GrowthInKindOrder(), "a stats row stands at its kind's row");

EnemyStats Finish(int32_t health, int tenths, int32_t interval, int32_t range, int32_t damage,
                  int32_t experience)
{
    return EnemyStats{health, float(tenths) / 10.0f, interval, range, damage, experience};
}

} // namespace

const CharacterStats& Character(int character)
{
    return characters[character >= 0 && character < 3 ? character : 2];
}

EnemyStats MinionStats(MinionKind kind, int d)
{
    // A bad kind uses row 0.
    const Growth& g = minions[kind >= 0 && kind < MinionKinds::Count ? kind : 0];
    int32_t health = g.health, interval = g.interval, damage = g.damage;
    int tenths = g.speedTenths;
    // A d of 1 or below runs no step. Geometrash at d = 6 gets health 250, damage 24, speed 0.6
    // and interval 30.
    for (int k = 1; k < d; ++k) {
        health += 30;
        damage += g.damageStep;
        if (k % 5 == 0 && tenths < g.speedCapTenths)
            ++tenths;
        if (k % 3 == 0 && interval > g.intervalFloor)
            interval -= 5;
    }
    return Finish(health, tenths, interval, g.range, damage, g.experience);
}

EnemyStats BossStats(BossKind kind, int d)
{
    if (kind == Troll) {
        int32_t health = 3500, interval = 80;
        for (int k = 1; k < d; ++k) {
            health += 700;
            // Troll health grows by 700 per step; its interval goes from 80 down to 45 by step 21.
            if (k % 3 == 0 && interval > 45)
                interval -= 5;
        }
        return Finish(health, 10, interval, 250, 0, 300);
    }
    int32_t health = 5000, damage = 10, interval = 35;
    int tenths = 2;
    // The health step depends on d itself, capped at 5. At d = 3 each of the two steps adds 2100,
    // giving 9200; from d = 5 on, each step adds 3500.
    const int32_t perStep = std::min(std::max(d, 1), 5) * 700;
    for (int k = 1; k < d; ++k) {
        health += perStep;
        damage += 10;
        if (k % 5 == 0 && tenths < 8)
            ++tenths;
        if (k % 3 == 0 && interval > 20)
            interval -= 5;
    }
    // Any kind other than SecondBoss gets range 95 and experience 50.
    return kind == SecondBoss ? Finish(health, tenths, interval, 80, damage, 75)
                              : Finish(health, tenths, interval, 95, damage, 50);
}

float ShotDamage(ShotKind kind, int d)
{
    float base = 1.0f, step = 0.15f;
    if (kind == SquareBullet) {
        base = 3.0f;
        step = 0.3f;
    } else if (kind == CurrentZap) {
        base = 3.0f;
        step = 0.2f;
    }
    const int steps = std::max(d, 1) - 1;
    // The laser kinds use base 1.0 and step 0.15. A SquareBullet at d = 3 deals 3 + 2 × 3 × 0.3 =
    // 4.8, and a d of 1 or below gives the base.
    return base + float(steps) * float(std::min(std::max(d, 1), 5)) * step;
}

int32_t NextThreshold(int level)
{
    int32_t next = 50;
    // Level 1 or below gives 50, level 2 gives 250 and level 3 gives 700.
    for (int l = 2; l <= level; ++l)
        next += 50 * l * l;
    return next;
}

int32_t MaxHealth(int level)
{
    // Level 2 gives 120.
    return level <= 1 ? 100 : 100 + 10 * level;
}

} // namespace GameTables
