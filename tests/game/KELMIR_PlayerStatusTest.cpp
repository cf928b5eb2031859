// A player's status in the real main level: defence, the health floor, the
// chain of level-ups with its HUD texts, the bomb stock around the
// tutorial's practice and slow-downs that replace each other.
#include "KELMIR_ActorsFixture.h"

#include "framework/Quillworks_Text.h"
#include "game/KELMIR_Keys.h"

#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

class PlayerStatus : public Actors {
protected:
    std::string HudText(const char* name)
    {
        Quillworks::Text* text = FindObject<Quillworks::Text>(name);
        return text ? std::string(text->GetText().c_str()) : std::string("(missing)");
    }
};

TEST_F(PlayerStatus, DamageIsDividedByTheCharactersDefenceAndStopsAtZero)
{
    struct Case {
        int character;
        float loss;
    } cases[] = {{0, 10.0f}, {1, 13.0f / 1.1f}, {2, 13.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.character);
        StartMain(c.character);
        PlacePlayer(0.0f, 0.0f);
        DozeroClass* player = Player();
        player->TakeDamage(13.0f);
        EXPECT_NEAR(player->health, 100.0f - c.loss, 1e-4f);
        player->TakeDamage(1000.0f);
        EXPECT_EQ(player->health, 0.0f);
        Frame();
        EXPECT_EQ(HudText("p1health"), "0/100");
        Frame();
        EXPECT_EQ(Player(), nullptr) << "gone after its next machine step";
    }
}

TEST_F(PlayerStatus, ExperienceForSeveralLevelsRaisesOneLevelAFrame)
{
    StartMain(2);
    PlacePlayer(0.0f, 0.0f);
    DozeroClass* player = Player();
    const int difficulty = game->difficulty;
    player->AddExperience(1000);
    struct Step {
        int level;
        float maxHealth;
        const char* experienceText;
    } steps[] = {{2, 120, "950/200"}, {3, 130, "750/450"}, {4, 140, "300/800"}, {4, 140, "300/800"}};
    for (const Step& step : steps) {
        Frame();
        EXPECT_EQ(player->level, step.level);
        EXPECT_FLOAT_EQ(player->maxHealth, step.maxHealth);
        EXPECT_FLOAT_EQ(player->health, step.maxHealth) << "healed to full";
        EXPECT_EQ(HudText("p1exp"), step.experienceText);
    }
    EXPECT_EQ(game->difficulty, difficulty + 1) << "level 4 raises the difficulty";
    EXPECT_EQ(HudText("p1_info_txt"), "Lvl 4 Tor-Vin");
    EXPECT_EQ(player->speechText, Core::String("Level up!"));
}

TEST_F(PlayerStatus, BombStockAroundTheTutorialPractice)
{
    StartMain(2);
    DozeroClass* player = Player();
    struct Step {
        int before;
        int amount;
        bool special;
        int bombs, capacity;
    } steps[] = {{4, 1, false, 5, 5}, {5, 1, false, 5, 5}, {5, 45, true, 50, 50}, {50, 5, false, 5, 5}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.amount);
        player->bombs = step.before;
        player->AddBombs(step.amount, step.special);
        EXPECT_EQ(player->bombs, step.bombs);
        EXPECT_EQ(player->maxBombs, step.capacity);
    }
    Frame();
    EXPECT_EQ(HudText("p1bomb"), "5 bombs");
}

TEST_F(PlayerStatus, ANewSlowDownReplacesTheRunningOne)
{
    StartMain(0);
    PlacePlayer(-300.0f, 0.0f);
    DozeroClass* player = Player();
    Hold(Keys::D, true);
    player->SlowDown(0.5f, 60);
    Frame(10);
    player->SlowDown(0.0f, 30);
    const float x0 = player->GetPositionX();
    Frame(31);
    EXPECT_NEAR(player->GetPositionX(), x0, 0.5f) << "held still for 31 frames of input";
    const float x1 = player->GetPositionX();
    Frame(10);
    Hold(Keys::D, false);
    EXPECT_NEAR(player->GetPositionX() - x1, 10 * 2.5f, 2.5f) << "then full speed, 150 units a second";
}

} // namespace
} // namespace GameFlowTest
