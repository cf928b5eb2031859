// A player's status in the real main level: defence, the health floor, the
// chain of level-ups with its HUD texts, the bomb stock around the
// tutorial's practice, slow-downs that replace each other, the HUD bars,
// each player's own HUD texts and portrait, and where speech bubbles sit.
#include "tests/game/KELMIR_ActorsFixture.h"

#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "game/enemies/KELMIR_ExYourClass.h"
#include "game/KELMIR_Keys.h"

#include <string>

namespace GameFlowTest {
namespace {

using Quillworks::FindObject;

// PlayerStatus adds to the Actors fixture only a lookup of HUD texts by name, so each test can
// compare a text's content as a plain std::string.
class PlayerStatus : public Actors {
protected:
    // HudText returns the named text's content, or "(missing)" when no text of that name is found,
    // so a text that has gone fails an equality check with a readable value instead of a null
    // dereference.
    std::string HudText(const char* name)
    {
        Quillworks::Text* text = FindObject<Quillworks::Text>(name);
        return text ? std::string(text->GetText().c_str()) : std::string("(missing)");
    }
};

TEST_F(PlayerStatus, DamageIsDividedByTheCharactersDefenceAndStopsAtZero)
{
    // Each case's loss is 13 divided by that character's defence: 10 for character 0, 13/1.1 for
    // character 1 and the whole 13 for character 2.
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
        // A hit far larger than the health left must leave exactly 0, never a negative value.
        player->TakeDamage(1000.0f);
        EXPECT_EQ(player->health, 0.0f);
        // The order of these checks matters: one frame writes "0/100" while the player still
        // exists, and only the next frame removes it.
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
    // The difficulty is read before the level-ups, so the final check is relative to whatever the
    // level started with.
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
    // The bomb text is only rewritten in a frame, so one is run before reading "5 bombs".
    Frame();
    EXPECT_EQ(HudText("p1bomb"), "5 bombs");
}

TEST_F(PlayerStatus, ANewSlowDownReplacesTheRunningOne)
{
    StartMain(0);
    PlacePlayer(-300.0f, 0.0f);
    DozeroClass* player = Player();
    Hold(Keys::D, true);
    // The first slow-down of 0.5 for 60 frames still has 50 frames left when the stop of 0 for 30
    // replaces it; the checks show the half-speed one does not come back afterwards.
    player->SlowDown(0.5f, 60);
    Frame(10);
    player->SlowDown(0.0f, 30);
    const float x0 = player->GetPositionX();
    Frame(31);
    EXPECT_NEAR(player->GetPositionX(), x0, 0.5f) << "held still for 31 frames of input";
    const float x1 = player->GetPositionX();
    Frame(10);
    Hold(Keys::D, false);
    // 150 units a second at 60 frames a second is 2.5 units a frame, so 10 frames give about 25.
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
    // A second player is needed because every bar is checked twice, once with suffix "1" and once
    // with "2".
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
            // Each step's own frame count decides whether a frame runs before its bar is read.
            Frame(step.frames);
            // The bar's name joins the step's bar and the side's suffix, for example "health_bar1"
            // or "bomb_bar2".
            Quillworks::Sprite* bar = FindObject<Quillworks::Sprite>(Core::String(step.bar) + side.suffix);
            ASSERT_NE(bar, nullptr);
            EXPECT_NEAR(bar->GetScaleX(), step.fraction, 1e-5f);
            EXPECT_NEAR(bar->GetPositionX(), side.anchor - (1.0f - step.fraction) * 56.0f, 1e-3f);
        }
    }
}

// With two players each writes only its own HUD texts, info line and
// portrait; a HUD text that has gone is skipped and the rest go on.
TEST_F(PlayerStatus, EachPlayerWritesItsOwnHudAndSkipsAMissingText)
{
    StartMain(2);
    PlacePlayer(-300.0f, -300.0f);
    DozeroClass* one = Player();
    DozeroClass* two = JoinPlayer2(0, 300.0f, -300.0f);
    ASSERT_NE(two, nullptr);
    mouse.x = 1000; // player 2 aims to the right, away from player 1
    mouse.y = 600;
    // The two players are given different values in every field, so a text written by the wrong
    // player would show up as a mismatch.
    one->TakeDamage(0.1f);  // 99.9 shows as 99
    two->TakeDamage(13.0f); // 10 at Ul-Dra's defence
    one->AddExperience(20);
    two->AddExperience(30);
    one->bombs = 3;
    two->bombs = 4;
    mouse.buttons[0] = true; // player 2 fires
    Frame();
    struct Shown {
        const char* name;
        const char* text;
    } first[] = {{"p1health", "99/100"}, {"p2health", "90/100"},       {"p1exp", "20/50"},
                 {"p2exp", "30/50"},     {"p1bomb", "3 bombs"},        {"p2bomb", "4 bombs"},
                 {"p1_info_txt", "Lvl 1 Tor-Vin"}, {"p2_info_txt", "Lvl 1 Ul-Dra"}};
    for (const Shown& shown : first)
        EXPECT_EQ(HudText(shown.name), shown.text) << shown.name;
    struct Portrait {
        const char* name;
        const char* animation;
        int frame;
    } portraits[] = {{"hudsmiley1", "ART_DOZERO", 3}, {"hudsmiley2", "CS_DOZERO", 4}};
    for (const Portrait& p : portraits) {
        Quillworks::Sprite* portrait = FindObject<Quillworks::Sprite>(p.name);
        ASSERT_NE(portrait, nullptr) << p.name;
        EXPECT_EQ(std::string(portrait->GetCurrentAnimationName().c_str()), p.animation) << p.name;
        EXPECT_EQ(portrait->GetCurrentFrameIndex(), p.frame) << p.name;
    }
    mouse.buttons[0] = false;

    // Player 2 rises a level: only its own lines change.
    two->AddExperience(30);
    Frame();
    Shown second[] = {{"p2_info_txt", "Lvl 2 Ul-Dra"}, {"p2exp", "10/200"}, {"p2health", "120/120"},
                      {"p1_info_txt", "Lvl 1 Tor-Vin"}, {"p1exp", "20/50"}, {"p1health", "99/100"}};
    for (const Shown& shown : second)
        EXPECT_EQ(HudText(shown.name), shown.text) << shown.name;

    // Each text in turn goes missing while its value changes.
    auto change = [&] {
        // Every call changes all eight values: a point of damage, exactly nextThreshold experience
        // for a level up, and one bomb fewer, wrapping from 1 back to 5. Each text therefore has
        // something new to show.
        for (DozeroClass* player : {one, two}) {
            player->TakeDamage(1.0f);
            player->AddExperience(static_cast<int>(player->nextThreshold)); // a level up
            player->bombs = player->bombs > 1 ? player->bombs - 1 : 5;
        }
    };
    // For each text in turn, the text is renamed away, the values change and a frame runs; its
    // content must stay as it was. It is then renamed back, the values change again, and it must
    // be rewritten.
    const char* names[] = {"p1health", "p2health", "p1exp", "p2exp", "p1bomb", "p2bomb", "p1_info_txt", "p2_info_txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Quillworks::Text* text = FindObject<Quillworks::Text>(name);
        ASSERT_NE(text, nullptr);
        const std::string kept = text->GetText().c_str();
        text->SetName("hiddentext");
        change();
        Frame();
        // Both players must still be found, showing that a missing text neither stopped nor
        // removed either player.
        ASSERT_EQ(Player(), one);
        ASSERT_EQ(Player("dozero2"), two);
        EXPECT_EQ(std::string(text->GetText().c_str()), kept) << "left alone";
        text->SetName(name);
        change();
        Frame();
        EXPECT_NE(HudText(name), kept) << "written again once back";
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
            // RollSpeech does not always set the timer to 2, so it is called again, up to 2000
            // times, until the line is set.
            for (int tries = 0; tries < 2000 && minion->speechTimer != 2; ++tries)
                minion->RollSpeech("hello", 2);
            bubbleId = minion->speechBubbleId;
            textId = minion->speechTextId;
            timer = &minion->speechTimer;
        } else {
            PlacePlayer(c.x, c.y);
            DozeroClass* player = Player();
            player->speechText = "hello";
            // A timer of 2 keeps the line shown through the next frame, and the two frames after
            // that hide it, as checked below.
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
        // The text sits 30 units left of the bubble's centre and 15 above it.
        EXPECT_NEAR(text->GetPositionX(), c.bubbleX - 30.0f, 1e-3f);
        EXPECT_NEAR(text->GetPositionY(), c.bubbleY + 15.0f, 1e-3f);
        EXPECT_EQ(std::string(text->GetText().c_str()), "hello");
        Frame(2);
        EXPECT_FALSE(bubble->GetVisible()) << "hidden once the line has run out";
        EXPECT_FALSE(text->GetVisible());
        if (minion) {
            // The minion is destroyed and a frame is run, so the next enemy case starts without it
            // on the field.
            minion->Destroy();
            Frame();
        }
    }
}

} // namespace
} // namespace GameFlowTest
