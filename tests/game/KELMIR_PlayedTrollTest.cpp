// The troll fought by play: the programmed Zub-Arkwel of game_playthrough
// lands its arrows on a troll that steps aside from them, and stands in its
// shield through the troll's volleys, through keys alone.
#include "KELMIR_GameFlowFixture.h"

#include "bench/game/KELMIR_PlayInput.h"
#include "bench/game/KELMIR_PlayerBot.h"
#include "bench/game/KELMIR_TrollPractice.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Random.h"
#include "game/KELMIR_DozeroClass.h"
#include "game/KELMIR_Enemy.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Level0Class.h"
#include "game/KELMIR_MyGame.h"

#include <memory>
#include <vector>

using namespace GameFlowTest;

TEST_F(GameFlow, AProgrammedPlayerLandsArrowsOnTheSteppingTroll)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    Start(0);
    game->tutorial = false;
    game->player1Character = GameRecord::CharacterMath;
    Frame(10);
    ASSERT_NE(dynamic_cast<Level0Class*>(game->GetCurrentLevel()), nullptr);
    StopDrawing();
    TrollPractice::Setting setting;
    setting.difficulty = 1;
    setting.playerLevel = 8;
    setting.minions = false;
    ASSERT_TRUE(TrollPractice::SetUp(*game, setting, [this] { Frame(); }));
    Quillworks::SeedRandom(7);

    // Aimed at its middle, nearly every volley only sends it aside: a
    // player that fires so lost about 1350 of its health in these frames.
    PlayerBot bot(1);
    float start = -1.0f, health = 0.0f;
    for (int frame = 0; frame < 3000 && Quillworks::FindObject<DozeroClass>("dozero1"); ++frame) {
        std::vector<Quillworks::GameObject*> found;
        Quillworks::GetGameObjectsByName("troll", found);
        Enemy* troll = found.empty() ? nullptr : dynamic_cast<Enemy*>(found[0]);
        if (!troll)
            break;
        start = troll->maxHealth;
        health = troll->health;
        bot.Play(*input);
        Frame();
    }
    EXPECT_EQ(start, 3500.0f) << "the troll of difficulty 1";
    EXPECT_GE(start - health, 1800.0f) << "the troll kept " << health;
    EXPECT_NE(Quillworks::FindObject<DozeroClass>("dozero1"), nullptr) << "the player lives through the fight";
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}

TEST_F(GameFlow, AProgrammedPlayerStandsInItsShieldThroughTheTrollsVolleys)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    Start(0);
    game->tutorial = false;
    game->player1Character = GameRecord::CharacterMath;
    Frame(10);
    ASSERT_NE(dynamic_cast<Level0Class*>(game->GetCurrentLevel()), nullptr);
    StopDrawing();
    TrollPractice::Setting setting;
    setting.difficulty = 5;
    setting.playerLevel = 12;
    setting.minions = false;
    ASSERT_TRUE(TrollPractice::SetUp(*game, setting, [this] { Frame(); }));
    Quillworks::SeedRandom(7);

    // The first volley phase comes about 1000 frames after the troll walks
    // in: 300 frames of lasers, a few of which reach a player that stands.
    // Set off at the first laser, the shield falls before the phase ends;
    // the last lasers fly on for 70 frames after it.
    PlayerBot bot(1);
    int volleyFrames = 0, shielded = 0;
    float lost = 0.0f;
    for (int frame = 0; frame < 1700 && Quillworks::FindObject<DozeroClass>("dozero1"); ++frame) {
        std::vector<Quillworks::GameObject*> lasers, shields;
        Quillworks::GetGameObjectsByName("trolllaser", lasers);
        Quillworks::GetGameObjectsByName("mathbomb", shields);
        const float before = Quillworks::FindObject<DozeroClass>("dozero1")->health;
        bot.Play(*input);
        Frame();
        const DozeroClass* me = Quillworks::FindObject<DozeroClass>("dozero1");
        if (!lasers.empty()) {
            ++volleyFrames;
            shielded += shields.empty() ? 0 : 1;
            lost += me && me->health < before ? before - me->health : 0.0f;
        }
    }
    ASSERT_NE(Quillworks::FindObject<DozeroClass>("dozero1"), nullptr) << "the player lives through the volleys";
    EXPECT_GE(volleyFrames, 250) << "a volley phase came";
    EXPECT_GE(shielded, 280) << "the shield stood " << shielded << " of " << volleyFrames;
    EXPECT_LT(lost, 20.0f) << "health lost while the lasers flew";
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}
