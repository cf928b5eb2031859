/*
 * Unit tests for GameRecord, the game's progress state. They cover resets for a new game and for
 * progress, experience slot mapping, per-kind kill counts, the no-contact id table, character
 * bounds, the contact filter and the difficulty climb. Each test builds its own record and checks
 * fields directly.
 */
#include <gtest/gtest.h>

#include "game/KELMIR_GameRecord.h"

TEST(GameRecord, NewGameValues)
{
    GameRecord r;
    // Non-default values are set first, so NewGame is seen to overwrite them; -1 in noContact
    // marks an empty entry.
    r.difficulty = 9;
    r.kills[3] = 4;
    r.noContact[7] = 12;
    r.NewGame();
    EXPECT_EQ(r.difficulty, 1);
    EXPECT_EQ(r.player1Character, 2);
    EXPECT_EQ(r.player2Character, 1);
    EXPECT_EQ(r.kills[3], 0);
    EXPECT_EQ(r.noContact[7], -1);
    EXPECT_EQ(r.speechLimit, 3);
    EXPECT_EQ(r.achievementTarget, 1200);
    EXPECT_FALSE(r.paused || r.twoPlayers || r.tutorial || r.endScreen);
}

TEST(GameRecord, ResetProgressKeepsFlagsAndCheckpointButStartsDifficultyAgain)
{
    GameRecord r;
    r.twoPlayers = true;
    r.checkpoint = 5;
    r.difficulty = 4;
    r.player1Character = 0;
    r.experience[4] = 80;
    r.kills[0] = 3;
    r.killFlags[1] = 1;
    r.achievementTarget = 3600;
    r.achievementRecord = 40;
    r.AddNoContactObject(17);
    // Clears progress but keeps the twoPlayers flag, the checkpoint and the no-contact table.
    r.ResetProgress();
    EXPECT_TRUE(r.twoPlayers);
    EXPECT_EQ(r.checkpoint, 5);
    EXPECT_EQ(r.difficulty, 1);
    EXPECT_EQ(r.player1Character, 2);
    EXPECT_EQ(r.experience[4], 0);
    EXPECT_EQ(r.kills[0], 0);
    EXPECT_EQ(r.killFlags[1], 0);
    EXPECT_EQ(r.achievementTarget, 1200);
    EXPECT_EQ(r.achievementRecord, 0);
    EXPECT_TRUE(r.IsNoContactObject(17));
}

TEST(GameRecord, ExperienceSlotsFollowTheFileOrderCsArtMath)
{
    const struct {
        int player, character, slot;
    } cases[] = {{0, 0, 0}, {0, 2, 1}, {0, 1, 2}, {1, 0, 3}, {1, 2, 4}, {1, 1, 5},
                 {0, 3, -1}, {0, -1, -1}, {2, 0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GameRecord::ExperienceSlot(c.player, c.character), c.slot)
            << c.player << "/" << c.character;
    GameRecord r;
    r.SetExperience(1, 1, 321);
    EXPECT_EQ(r.experience[5], 321);
    // An invalid slot stores nothing and reads back as 0.
    r.SetExperience(0, 7, 5);
    EXPECT_EQ(r.GetExperience(0, 7), 0);
}

TEST(GameRecord, KillCountingAndTheTwoHundredthKill)
{
    GameRecord r;
    // The flag is set only when the count reaches 200, and it stays 1 after that.
    r.kills[0] = 198;
    r.RecordKill("geometrash");
    EXPECT_EQ(r.killFlags[0], 0);
    r.RecordKill("geometrash");
    EXPECT_EQ(r.kills[0], 200);
    EXPECT_EQ(r.killFlags[0], 1);
    r.RecordKill("geometrash");
    EXPECT_EQ(r.killFlags[0], 1);
    // Boss names and the empty name change no minion count; "andnot" is kind 5.
    for (const char* boss : {"boss", "boss2", "troll", "dead", ""})
        r.RecordKill(boss);
    for (int i = 1; i < GameRecord::KindCount; ++i)
        EXPECT_EQ(r.kills[i], 0) << i;
    r.RecordKill("andnot");
    EXPECT_EQ(r.kills[5], 1);
}

TEST(GameRecord, NoContactTable)
{
    GameRecord r;
    EXPECT_EQ(r.AddNoContactObject(5), 0);
    // Each add takes the next free slot even for a duplicate id; id 0 is stored but never
    // reported.
    EXPECT_EQ(r.AddNoContactObject(5), 1);
    EXPECT_EQ(r.AddNoContactObject(0), 2);
    EXPECT_TRUE(r.IsNoContactObject(5));
    EXPECT_FALSE(r.IsNoContactObject(0)) << "id 0 is never filtered";
    // Removing 5 frees both slots 0 and 1, so 8 takes slot 0. The 38 further ids fill slot 1 and
    // slots 3..39. With all 40 slots full, 999 gets 40 and is not stored.
    r.RemoveNoContactObject(5);
    EXPECT_FALSE(r.IsNoContactObject(5));
    EXPECT_EQ(r.AddNoContactObject(8), 0);
    for (int i = 0; i < 38; ++i)
        r.AddNoContactObject(100 + i);
    EXPECT_EQ(r.AddNoContactObject(999), 40);
    EXPECT_FALSE(r.IsNoContactObject(999));
    r.ClearNoContactTable();
    EXPECT_FALSE(r.IsNoContactObject(8));
}

TEST(GameRecord, CharactersOutsideTheTableNeverComeOut)
{
    GameRecord r;
    r.player1Character = 7;
    r.player2Character = -1;
    // Out-of-range characters read back as the defaults: 2 for player 1 and 1 for player 2.
    // SetCharacter ignores 3.
    EXPECT_EQ(r.GetCharacter(0), 2);
    EXPECT_EQ(r.GetCharacter(1), 1);
    r.SetCharacter(0, 3);
    EXPECT_EQ(r.player1Character, 7);
    r.SetCharacter(0, 0);
    EXPECT_EQ(r.GetCharacter(0), 0);
}

TEST(GameRecord, ContactFilterInBothOrders)
{
    GameRecord r;
    // Ids 9 and 0 go in the table; 9 blocks its contacts from either side, and 0 blocks none.
    r.AddNoContactObject(9);
    r.AddNoContactObject(0);
    const struct {
        const char* a;
        int idA;
        const char* b;
        int idB;
        bool allowed;
    } cases[] = {
        {"dozero1", 1, "geometrash", 2, true},   {"dead", 1, "dozero1", 2, false},
        {"dozero1", 1, "dozero2", 2, false},     {"dozero2", 1, "mathbomb", 2, false},
        {"mathbomb", 1, "dozero2", 2, false},    {"mathbomb", 1, "geometrash", 2, true},
        {"geometrash", 1, "quadripectoral", 2, false}, {"quadripectoral", 1, "geometrash", 2, false},
        {"geometrash", 9, "dozero1", 2, false},  {"dozero1", 2, "geometrash", 9, false},
        {"geometrash", 0, "dozero1", 2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.ContactAllowed(c.a, c.idA, c.b, c.idB), c.allowed) << c.a << "/" << c.b;
    // While paused, every pair is allowed, filter or not.
    r.paused = true;
    for (const auto& c : cases)
        EXPECT_TRUE(r.ContactAllowed(c.a, c.idA, c.b, c.idB)) << "paused " << c.a << "/" << c.b;
}

TEST(GameRecord, EveryFourthLevelOfEachPlayerRaisesTheDifficultyOnce)
{
    // Each player raises the difficulty once for each new multiple of four above its best level so
    // far; a lower or repeated level counts nothing, and player 2 is out of range.
    struct Step {
        int player, level, difficulty;
    } steps[] = {
        {0, 3, 1}, {0, 4, 2}, {1, 4, 3},  // two players reaching level 4 raise it twice
        {0, 4, 3}, {0, 8, 4}, {1, 4, 4},  // a level reached again counts no more
        {0, 12, 5}, {0, 9, 5}, {2, 16, 5}, // a bad player changes nothing
    };
    GameRecord r;
    for (const Step& s : steps) {
        r.CountLevel(s.player, s.level);
        EXPECT_EQ(r.difficulty, s.difficulty) << "player " << s.player << " level " << s.level;
    }
    // Resets the difficulty to 1 and forgets the levels reached, so level 4 counts again.
    r.ResetDifficulty();
    EXPECT_EQ(r.difficulty, 1);
    r.CountLevel(0, 4);
    EXPECT_EQ(r.difficulty, 2) << "after a new start the climb counts again";
}
