// The troll fought by play: the programmed Zub-Arkwel of game_playthrough
// lands its arrows on a troll that steps aside from them, and with Tor-Vin
// lets the troll's volleys pass by, through keys alone.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "bench/playthrough/KELMIR_PlayInput.h"
#include "bench/playthrough/KELMIR_PlayerBot.h"
#include "bench/playthrough/KELMIR_TrollPractice.h"
#include "framework/Quillworks_FindObject.h"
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

TEST_F(GameFlow, AProgrammedPairStandsOnOneSpotThroughTheTrollsVolleys)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    StartPair();
    ASSERT_NE(dynamic_cast<Level0Class*>(game->GetCurrentLevel()), nullptr);
    ASSERT_NE(Quillworks::FindObject<DozeroClass>("dozero2"), nullptr);
    StopDrawing();
    TrollPractice::Setting setting;
    setting.difficulty = 7;
    setting.playerLevel = 12;
    setting.minions = false;
    ASSERT_TRUE(TrollPractice::SetUp(*game, setting, [this] { Frame(); }));
    Quillworks::SeedRandom(7);

    // The first volley phase comes about 1000 frames after the troll walks
    // in: 300 frames of lasers that pass 80 either side of the one they
    // aim at, and through a partner standing a little off it.
    PlayerBot one(1), two(2);
    int volleyFrames = 0;
    float lost = 0.0f;
    for (int frame = 0; frame < 1700; ++frame) {
        std::vector<Quillworks::GameObject*> lasers;
        Quillworks::GetGameObjectsByName("trolllaser", lasers);
        const float before = PairHealth();
        one.Play(*input);
        two.Play(*input);
        Frame();
        if (!lasers.empty()) {
            ++volleyFrames;
            lost += std::max(before - PairHealth(), 0.0f);
        }
    }
    EXPECT_GE(volleyFrames, 250) << "a volley phase came";
    EXPECT_NE(Quillworks::FindObject<DozeroClass>("dozero1"), nullptr) << "player 1 lives through the volleys";
    EXPECT_NE(Quillworks::FindObject<DozeroClass>("dozero2"), nullptr) << "player 2 lives through the volleys";
    EXPECT_LT(lost, 40.0f) << "health lost while the lasers flew";
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}

TEST_F(GameFlow, AProgrammedPairSetsOffItsLastShieldNearItsEndAgainstTheTroll)
{
    auto input = std::make_unique<PlayInput>();
    input->Install();
    StartPair();
    Level0Class* level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    StopDrawing();
    TrollPractice::Setting setting;
    setting.difficulty = 5;
    setting.playerLevel = 8;
    setting.minions = false;
    ASSERT_TRUE(TrollPractice::SetUp(*game, setting, [this] { Frame(); }));
    Quillworks::SeedRandom(7);
    for (int frame = 0; frame < 300 && !Quillworks::FindObject<Enemy>("troll"); ++frame)
        Frame();
    ASSERT_NE(Quillworks::FindObject<Enemy>("troll"), nullptr);

    // Zub-Arkwel near its end with one bomb, a charger at its side: players
    // fell keeping that bomb for the troll's next volleys.
    DozeroClass* one = Quillworks::FindObject<DozeroClass>("dozero1");
    ASSERT_NE(one, nullptr);
    one->health = 0.3f * one->maxHealth;
    one->bombs = 1;
    level->SpawnExYourNot(int(one->GetPositionX()) + (one->GetPositionX() > 0.0f ? -90 : 90),
                          int(one->GetPositionY()));
    PlayerBot p1(1), p2(2);
    bool shield = false;
    for (int frame = 0; frame < 40 && !shield && Quillworks::FindObject<DozeroClass>("dozero1"); ++frame) {
        p1.Play(*input);
        p2.Play(*input);
        Frame();
        shield = Quillworks::FindObject<Quillworks::GameObject>("mathbomb") != nullptr;
    }
    EXPECT_TRUE(shield) << "the last shield set off";
    input.reset();
    Input::SetKeyboardSource(&keyboard);
    Input::SetMouseSource(&mouse);
}
