/*
 * Pins the GameTables values: character stats, minion and boss stats as the difficulty d grows,
 * enemy shot damage, experience thresholds and maximum health. Expected numbers are written
 * literally, so any change to a table fails here.
 */
#include <gtest/gtest.h>

#include "game/KELMIR_GameTables.h"

using namespace GameTables;
using namespace MinionKinds;

TEST(GameTables, Characters)
{
    const struct {
        int index;
        const char* name;
        float speed, cooldown, defence;
        bool held;
    } cases[] = {{0, "Ul-Dra", 1.0f, 1, 1.3f, true},
                 {1, "Zub-Arkwel", 0.8f, 30, 1.1f, true},
                 {2, "Tor-Vin", 1.2f, 30, 1.0f, false}};
    for (const auto& c : cases) {
        const CharacterStats& s = Character(c.index);
        EXPECT_STREQ(s.displayName, c.name);
        EXPECT_FLOAT_EQ(s.speed, c.speed);
        EXPECT_FLOAT_EQ(s.fireCooldown, c.cooldown);
        EXPECT_FLOAT_EQ(s.defence, c.defence);
        EXPECT_EQ(s.fireHeld, c.held);
    }
    // An index past the table gives the last character, Tor-Vin.
    EXPECT_STREQ(Character(9).displayName, "Tor-Vin");
}

TEST(GameTables, MinionsGrowWithDifficulty)
{
    const struct {
        MinionKind kind;
        int d;
        int health;
        float speed;
        int interval, range, damage, experience;
    } cases[] = {
        {Geometrash, 1, 100, 0.5f, 35, 60, 4, 5},
        {Geometrash, 4, 190, 0.5f, 30, 60, 16, 5},
        {Geometrash, 6, 250, 0.6f, 30, 60, 24, 5},
        {Geometrash, 40, 1270, 1.0f, 20, 60, 160, 5},  // speed cap and interval floor
        {Dummytrash, 4, 190, 0.5f, 30, 60, 0, 0},
        {Quadripectoral, 1, 100, 0.3f, 65, 250, 0, 7},
        {Quadripectoral, 16, 550, 0.6f, 40, 250, 0, 7},
        {Quadripectoral, 40, 1270, 0.8f, 35, 250, 0, 7},
        {ExYour, 1, 100, 0.5f, 35, 50, 4, 9},
        {ExYourNot, 1, 100, 0.5f, 35, 50, 4, 14},
        {And, 1, 100, 0.3f, 80, 180, 0, 10},
        {AndNot, 10, 370, 0.4f, 65, 180, 0, 15},
        {AndNot, 40, 1270, 0.8f, 45, 180, 0, 15},
    };
    for (const auto& c : cases) {
        const EnemyStats s = MinionStats(c.kind, c.d);
        EXPECT_EQ(s.health, c.health) << c.kind << " d=" << c.d;
        EXPECT_FLOAT_EQ(s.baseSpeed, c.speed) << c.kind << " d=" << c.d;
        EXPECT_EQ(s.attackInterval, c.interval) << c.kind << " d=" << c.d;
        EXPECT_EQ(s.attackRange, c.range) << c.kind;
        EXPECT_EQ(s.damage, c.damage) << c.kind << " d=" << c.d;
        EXPECT_EQ(s.experience, c.experience) << c.kind;
    }
}

TEST(GameTables, Bosses)
{
    const struct {
        BossKind kind;
        int d;
        int health;
        float speed;
        int interval, range, damage, experience;
    } cases[] = {
        {FirstBoss, 1, 5000, 0.2f, 35, 95, 10, 50},
        {FirstBoss, 2, 6400, 0.2f, 35, 95, 20, 50},
        {FirstBoss, 4, 13400, 0.2f, 30, 95, 40, 50},
        {FirstBoss, 6, 22500, 0.3f, 30, 95, 60, 50},
        {FirstBoss, 40, 5000 + 39 * 3500, 0.8f, 20, 95, 400, 50},
        {SecondBoss, 2, 6400, 0.2f, 35, 80, 20, 75},
        {Troll, 1, 3500, 1.0f, 80, 250, 0, 300},
        {Troll, 2, 4200, 1.0f, 80, 250, 0, 300},
        {Troll, 4, 5600, 1.0f, 75, 250, 0, 300},
        {Troll, 40, 3500 + 39 * 700, 1.0f, 45, 250, 0, 300},
    };
    for (const auto& c : cases) {
        const EnemyStats s = BossStats(c.kind, c.d);
        EXPECT_EQ(s.health, c.health) << c.kind << " d=" << c.d;
        EXPECT_FLOAT_EQ(s.baseSpeed, c.speed) << c.kind << " d=" << c.d;
        EXPECT_EQ(s.attackInterval, c.interval) << c.kind << " d=" << c.d;
        EXPECT_EQ(s.attackRange, c.range) << c.kind;
        EXPECT_EQ(s.damage, c.damage) << c.kind << " d=" << c.d;
        EXPECT_EQ(s.experience, c.experience) << c.kind;
    }
}

TEST(GameTables, EnemyShotDamage)
{
    const struct {
        ShotKind kind;
        int d;
        float damage;
    } cases[] = {{BossLaser, 1, 1.0f},    {BossLaser, 3, 1.9f},   {TrollLaser, 7, 5.5f},
                 {SquareBullet, 1, 3.0f}, {SquareBullet, 2, 3.6f}, {CurrentZap, 1, 3.0f},
                 {CurrentZap, 3, 4.2f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ShotDamage(c.kind, c.d), c.damage, 1e-4) << c.kind << " d=" << c.d;
}

TEST(GameTables, LevelThresholdsAndHealth)
{
    // Experience needed for each next level, listed for levels 1 to 8.
    const int thresholds[] = {50, 250, 700, 1500, 2750, 4550, 7000, 10200};
    for (int level = 1; level <= 8; ++level)
        EXPECT_EQ(NextThreshold(level), thresholds[level - 1]) << level;
    EXPECT_EQ(MaxHealth(1), 100);
    EXPECT_EQ(MaxHealth(2), 120);
    // Maximum health does not rise a fixed 20 a level: level 8 gives 180, not 240.
    EXPECT_EQ(MaxHealth(8), 180);
}
