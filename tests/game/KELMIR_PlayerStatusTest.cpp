// A player's status in the real main level: defence, the health floor, the
// chain of level-ups with its HUD texts, the bomb stock around the
// tutorial's practice, slow-downs that replace each other, the HUD bars and
// where speech bubbles sit.
#include "KELMIR_ActorsFixture.h"

#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "game/KELMIR_ExYourClass.h"
#include "game/KELMIR_Keys.h"

#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

class PlayerStatus : public Actors {
protected:
    // A missing text element reads as "(missing)", so a lost HUD item fails the comparison instead
    // of crashing the test.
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
        // Far more than the remaining health, to show health stops at 0 rather than going
        // negative.
        player->TakeDamage(1000.0f);
        EXPECT_EQ(player->health, 0.0f);
        // The HUD text is refreshed by the next frame; the player object is removed only one frame
        // after that.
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
    // 1000 experience given at once at level 1; the loop checks that each frame raises just one
    // level.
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
    // A half-speed slow-down for 60 frames, replaced after 10 frames by a full stop for 30.
    player->SlowDown(0.5f, 60);
    Frame(10);
    player->SlowDown(0.0f, 30);
    const float x0 = player->GetPositionX();
    Frame(31);
    EXPECT_NEAR(player->GetPositionX(), x0, 0.5f) << "held still for 31 frames of input";
    const float x1 = player->GetPositionX();
    Frame(10);
    Hold(Keys::D, false);
    // 2.5 units a frame at full speed. Had the first slow-down resumed for its remaining 19
    // frames, the move would be about 12.5, outside the tolerance.
    EXPECT_NEAR(player->GetPositionX() - x1, 10 * 2.5f, 2.5f) << "then full speed, 150 units a second";
}

TEST_F(PlayerStatus, HudBarsFollowTheirValuesFromTheLeftEnd)
{
    // A bar 112 wide showing f has scale f and keeps its left end at the
    // anchor - 56: x = anchor - (1 - f) x 56.
    enum Op { Hit, Heal, Gain, Stock };
    struct Step {
        Op op;
        float amount;
        int frames; // the bomb bar is redrawn, and levels rise, in the player's step
        const char* bar;
        float fraction;
    } steps[] = {
        {Hit, 25.0f, 0, "health_bar", 0.75f},
        {Hit, 1000.0f, 0, "health_bar", 0.0f}, // health stops at 0
        {Heal, 1000.0f, 0, "health_bar", 1.0f}, // and at the maximum
        {Gain, 25.0f, 0, "exp_bar", 0.5f},
        {Gain, 25.0f, 1, "exp_bar", 0.0f},    // level 2: emptied until the next gain
        {Gain, 100.0f, 0, "exp_bar", 0.5f},   // 150 of 50..250
        {Stock, 2.0f, 1, "bomb_bar", 0.4f},
        {Stock, 0.0f, 1, "bomb_bar", 0.0f},
        {Stock, 5.0f, 1, "bomb_bar", 1.0f},
    };
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    ASSERT_NE(JoinPlayer2(2, 300.0f, -300.0f), nullptr);
    struct Side {
        const char* player;
        const char* suffix;
        float anchor;
    } sides[] = {{"dozero1", "1", -332.0f}, {"dozero2", "2", 324.0f}};
    for (const Side& side : sides) {
        DozeroClass* player = Player(side.player);
        ASSERT_NE(player, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << side.player << " " << step.bar << " " << step.op << " " << step.amount);
            switch (step.op) {
            case Hit:
                player->TakeDamage(step.amount);
                break;
            case Heal:
                player->Heal(step.amount);
                break;
            case Gain:
                player->AddExperience(static_cast<int>(step.amount));
                break;
            case Stock:
                player->bombs = static_cast<int>(step.amount);
                break;
            }
            // Zero frames for health and experience means those bars are already updated by the
            // call itself.
            Frame(step.frames);
            Quillworks::Sprite* bar = FindObject<Quillworks::Sprite>(Core::String(step.bar) + side.suffix);
            ASSERT_NE(bar, nullptr);
            EXPECT_NEAR(bar->GetScaleX(), step.fraction, 1e-5f);
            EXPECT_NEAR(bar->GetPositionX(), side.anchor - (1.0f - step.fraction) * 56.0f, 1e-3f);
        }
    }
}

TEST_F(PlayerStatus, SpeechBubblesSitOnTheSideFacingTheArenaCentre)
{
    struct Case {
        bool enemy;
        float x, y;
        float bubbleX, bubbleY;
        int frame;
    } cases[] = {
        {false, 0.0f, 0.0f, 64.0f, 64.0f, 0},        {false, 200.0f, 150.0f, 136.0f, 86.0f, 3},
        {false, 200.0f, -150.0f, 136.0f, -86.0f, 1}, {false, -200.0f, 150.0f, -136.0f, 86.0f, 2},
        {false, -200.0f, -150.0f, -136.0f, -86.0f, 0}, {false, 0.0f, 150.0f, 64.0f, 86.0f, 2},
        {true, 200.0f, 150.0f, 136.0f, 86.0f, 3},    {true, -200.0f, -150.0f, -136.0f, -86.0f, 0},
    };
    StartMain(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.enemy ? "enemy" : "player") << " at " << c.x << ", " << c.y);
        int bubbleId = -1, textId = -1;
        int* timer = nullptr;
        ExYourClass* minion = nullptr;
        if (c.enemy) {
            PlacePlayer(-400.0f, 300.0f);
            // An ex-your far from the player says no taunt of its own.
            minion = SpawnTarget<ExYourClass>("mexyour", c.x, c.y, 1000.0f);
            ASSERT_NE(minion, nullptr);
            // RollSpeech may decline; it is retried until the timer is set to 2, giving up after
            // 2000 tries, and the ASSERT_EQ below catches that.
            for (int tries = 0; tries < 2000 && minion->speechTimer != 2; ++tries)
                minion->RollSpeech("hello", 2);
            bubbleId = minion->speechBubbleId;
            textId = minion->speechTextId;
            timer = &minion->speechTimer;
        } else {
            PlacePlayer(c.x, c.y);
            DozeroClass* player = Player();
            player->speechText = "hello";
            player->speechTimer = 2;
            bubbleId = player->speechBubbleId;
            textId = player->speechTextId;
            timer = &player->speechTimer;
        }
        ASSERT_EQ(*timer, 2);
        Frame();
        auto* bubble = Quillworks::FindObjectById<Quillworks::Sprite>(bubbleId);
        auto* text = Quillworks::FindObjectById<Quillworks::Text>(textId);
        ASSERT_NE(bubble, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(bubble->GetVisible());
        EXPECT_TRUE(text->GetVisible());
        EXPECT_NEAR(bubble->GetPositionX(), c.bubbleX, 1e-3f);
        EXPECT_NEAR(bubble->GetPositionY(), c.bubbleY, 1e-3f);
        EXPECT_EQ(bubble->GetCurrentFrameIndex(), c.frame);
        // The text keeps a fixed offset of (-30, +15) from its bubble.
        EXPECT_NEAR(text->GetPositionX(), c.bubbleX - 30.0f, 1e-3f);
        EXPECT_NEAR(text->GetPositionY(), c.bubbleY + 15.0f, 1e-3f);
        EXPECT_EQ(std::string(text->GetText().c_str()), "hello");
        // A timer of 2 shows the line for one frame and hides it two frames later.
        Frame(2);
        EXPECT_FALSE(bubble->GetVisible()) << "hidden once the line has run out";
        EXPECT_FALSE(text->GetVisible());
        if (minion) {
            // Removed so the next enemy case finds no leftover minion.
            minion->Destroy();
            Frame();
        }
    }
}

} // namespace
} // namespace GameFlowTest
