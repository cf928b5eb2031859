// A boss brought down by play: the programmed player of game_playthrough
// fights the first boss with its weapons alone, through keys and nothing
// else; no test damages the boss.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "bench/playthrough/KELMIR_PlayInput.h"
#include "bench/playthrough/KELMIR_PlayerBot.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_Random.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace GameFlowTest;

TEST_F(GameFlow, AProgrammedPlayerBringsTheFirstBossDownWithItsWeapons)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    Start(0);
    game->tutorial = false;
    game->player1Character = GameRecord::CharacterMath;
    // A player of level 5 reaches the boss of level 5: its levels come back
    // one a frame, and with level 4 the difficulty steps to 2.
    game->SetExperience(0, GameRecord::CharacterMath, 1500);
    Frame(10);
    Level0Class* level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    DozeroClass* player = Quillworks::FindObject<DozeroClass>("dozero1");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->level, 5);
    // The first wave came with the level, from the clock's seed: it goes, and
    // the fight starts from a seed of its own.
    for (const char* name : {"geometrash", "quadripectoral", "exyour", "exyournot", "and", "andnot"})
        while (Quillworks::GameObject* minion = FirstNamed(name)) {
            minion->Destroy();
            Frame();
        }
    level->progress.level = 5;
    level->progress.clock = 0;
    level->progress.endTime = 1200;
    level->progress.bossSpawned = false;
    Quillworks::SeedRandom(7);
    StopDrawing(); // the fight is the same, only faster

    PlayerBot bot(1);
    int bossId = -1, fell = -1;
    float bossHealth = 0.0f, lowest = 1e9f;
    for (int frame = 0; frame < 9000 && fell < 0 && Quillworks::FindObject<DozeroClass>("dozero1"); ++frame) {
        bot.Play(*input);
        Frame();
        if (Quillworks::GameObject* boss = FirstNamed("boss")) {
            if (bossId < 0) {
                bossId = boss->GetID();
                bossHealth = dynamic_cast<Enemy*>(boss)->maxHealth;
            }
            lowest = std::min(lowest, dynamic_cast<Enemy*>(boss)->health);
        } else if (bossId >= 0) {
            Enemy* dead = Quillworks::FindObjectById<Enemy>(bossId);
            ASSERT_NE(dead, nullptr) << "the fallen boss fades before it goes";
            EXPECT_EQ(dead->GetName().compare("dead"), 0);
            EXPECT_LE(dead->health, 0.0f);
            fell = frame;
        }
    }
    EXPECT_EQ(bossHealth, 6400.0f) << "the boss of difficulty 2";
    ASSERT_GE(fell, 0) << "the boss kept " << lowest << " of its health";
    EXPECT_NE(Quillworks::FindObject<DozeroClass>("dozero1"), nullptr) << "the player lives through the fight";
    EXPECT_EQ(level->progress.level, 5);
    // With the boss down the level's clock runs again.
    const int clock = level->progress.clock;
    for (int i = 0; i < 30; ++i) {
        bot.Play(*input);
        Frame();
    }
    EXPECT_GT(level->progress.clock, clock);
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}
