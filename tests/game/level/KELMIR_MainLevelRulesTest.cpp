#include "tests/game/KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "game/level/KELMIR_Achievement1Class.h"
#include "game/level/KELMIR_CameraFollowClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/screens/KELMIR_SoundBarClass.h"
#include "game/level/KELMIR_TutorialSquare1Class.h"
#include "game/level/KELMIR_TutorialSquare2Class.h"

#include <cmath>
#include <string>
#include <vector>

using namespace GameFlowTest;

// The level's start writes each kind's kill counter into the HUD number of
// that same kind.
TEST_F(GameFlow, TheHudKillNumbersShowEachKindsOwnCount)
{
    const struct {
        const char* text;
        const char* kind;
    } cases[] = {{"trashcount", "geometrash"}, {"quadcount", "quadripectoral"}, {"exyourcount", "exyour"},
                 {"exyournotcount", "exyournot"}, {"andcount", "and"},           {"andnotcount", "andnot"}};
    StartWithoutTutorial();
    for (int k = 0; k < GameRecord::MinionKindCount; ++k)
        game->kills[k] = 10 + k;
    game->RestartLevel();
    Frame(2);
    for (const auto& c : cases)
        EXPECT_EQ(HudText(c.text), std::to_string(10 + GameRecord::KindIndex(c.kind)) + " killed") << c.text;
}

// A player who stands in the box lights it and counts; a stay that reaches
// the target rewards every present player with 200 x difficulty, and a stay
// one frame short rewards nobody.
TEST_F(GameFlow, TheAchievementBoxRewardsAnUnbrokenStay)
{
    StartWithoutTutorial();
    Achievement1Class* box = Quillworks::FindObject<Achievement1Class>("machievement1");
    DozeroClass* player = Quillworks::FindObject<DozeroClass>("dozero1");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(box->GetVisible());
    player->SetPosition(box->GetPosition());
    Frame(10);
    EXPECT_GE(box->GetStay(), 7);
    EXPECT_EQ(box->GetCurrentFrameIndex(), 1);
    EXPECT_EQ(game->achievementRecord, box->GetStay());
    // The level's time is up: the box stops counting and goes dark.
    MainLevel()->progress.clock = MainLevel()->progress.endTime;
    Frame();
    EXPECT_EQ(box->GetStay(), 0);
    EXPECT_EQ(box->GetCurrentFrameIndex(), 0);

    game->difficulty = 3;
    const struct {
        int stay;
        int reward;
        int nextTarget;
    } cases[] = {{1199, 0, 1200}, {1200, 600, 2400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stay);
        game->achievementTarget = 1200;
        box->Count(false);
        const int before = player->experience;
        for (int i = 0; i < c.stay; ++i)
            box->Count(true);
        EXPECT_EQ(player->experience - before, c.reward);
        EXPECT_EQ(game->achievementTarget, c.nextTarget);
    }
    EXPECT_EQ(HudText("nextachievementtxt"), "Next time to reach\nfor more experience 40 s");
    EXPECT_EQ(HudText("achievementtxt"), "Longest time spent in\nAchievement Box: 20 s");
}

// With two players, one stay in the box rewards both; a shorter stay after
// a long one leaves the record where it was.
TEST_F(GameFlow, TheAchievementBoxRewardsBothPlayersAndKeepsItsRecord)
{
    Start(0);
    game->tutorial = false;
    game->twoPlayers = true;
    game->RestartLevel();
    Frame(3);
    Achievement1Class* box = Quillworks::FindObject<Achievement1Class>("machievement1");
    DozeroClass* one = Quillworks::FindObject<DozeroClass>("dozero1");
    DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    game->difficulty = 2;
    game->achievementTarget = 1200;
    game->achievementRecord = 0;
    box->Count(false);
    const int before1 = one->experience, before2 = two->experience;
    for (int i = 0; i < 1200; ++i)
        box->Count(true);
    EXPECT_EQ(one->experience - before1, 400);
    EXPECT_EQ(two->experience - before2, 400);
    box->Count(false);
    for (int i = 0; i < 120; ++i)
        box->Count(true);
    EXPECT_EQ(game->achievementRecord, 1200);
    EXPECT_EQ(HudText("achievementtxt"), "Longest time spent in\nAchievement Box: 20 s");
    EXPECT_EQ(game->achievementTarget, 2400) << "a broken stay does not lower the target";
}

// A player square completes after 120 frames of its own player on it in a
// row; the other player's square does not count player 1, and stepping off
// starts the count again.
TEST_F(GameFlow, APlayerSquareNeedsItsOwnPlayerFor120FramesInARow)
{
    Start(0);
    game->tutorial = true; // no waves
    game->RestartLevel();
    Frame(2);
    TutorialSquare1Class* mine = CloneMaster<TutorialSquare1Class>("p1tut", -352, 76);
    TutorialSquare2Class* theirs = CloneMaster<TutorialSquare2Class>("p2tut", 352, 76);
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    Quillworks::GameObject* player = Find("dozero1");
    ASSERT_NE(player, nullptr);
    Frame();
    player->SetPosition(352, 76);
    Frame(150);
    EXPECT_FALSE(theirs->IsDone()) << "player 1 on player 2's square";
    // A stay broken after 110 frames counts for nothing: the next stay needs
    // the whole 120 frames again (seen one frame late, as contacts come from
    // the previous frame's collision pass).
    player->SetPosition(-352, 76);
    Frame(110);
    player->SetPosition(0, -200);
    Frame(5);
    EXPECT_FALSE(mine->IsDone());
    EXPECT_EQ(mine->GetCurrentFrameIndex(), 0);
    player->SetPosition(-352, 76);
    int frames = 0;
    while (!mine->IsDone() && frames < 300) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 121);
    EXPECT_EQ(mine->GetCurrentFrameIndex(), 2);
}

// Standing on the monster square brings a practice enemy after 60 frames,
// then one every 61 frames; its cooling runs on while the game is paused.
TEST_F(GameFlow, TheMonsterSquareBringsADummyEvery61Frames)
{
    Start(0);
    game->tutorial = true; // no waves: every "geometrash" is a dummy
    game->RestartLevel();
    Frame(2);
    ASSERT_NE(CloneMaster<Quillworks::Sprite>("monsquare", -1, 188), nullptr);
    Quillworks::GameObject* player = Find("dozero1");
    ASSERT_NE(player, nullptr);
    Frame();
    player->SetPosition(-1, 188);
    std::vector<int> spawnFrames;
    int count = CountNamed("geometrash");
    for (int frame = 1; frame <= 200 && spawnFrames.size() < 3; ++frame) {
        Frame();
        player->SetPosition(-1, 188);
        if (CountNamed("geometrash") > count) {
            count = CountNamed("geometrash");
            spawnFrames.push_back(frame);
        }
    }
    ASSERT_EQ(spawnFrames.size(), 3u);
    EXPECT_EQ(spawnFrames[0], 61) << "60 frames on it, read one frame late";
    EXPECT_EQ(spawnFrames[1] - spawnFrames[0], 61);
    EXPECT_EQ(spawnFrames[2] - spawnFrames[1], 61);
    game->paused = true;
    Frame(60);
    EXPECT_EQ(CountNamed("geometrash"), count);
    game->paused = false;
    Frame();
    EXPECT_EQ(CountNamed("geometrash"), count + 1) << "the cooling ran out during the pause";
}

// The follow camera keeps inside its box around the centre, frames both
// players with a wider view, and drifts home and closes in when nobody is
// left.
TEST_F(GameFlow, TheCameraFollowsThePlayersInsideItsBox)
{
    Start(0);
    game->tutorial = true;
    game->twoPlayers = true;
    game->RestartLevel();
    Frame(3);
    CameraFollowClass* camera = Quillworks::FindObject<CameraFollowClass>("camera0");
    Quillworks::GameObject* one = Find("dozero1");
    Quillworks::GameObject* two = Find("dozero2");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    one->SetPosition(-200, 0);
    two->SetPosition(400, 0);
    Frame();
    EXPECT_NEAR(camera->GetFOV(), 60.0f, 0.01f);
    EXPECT_NEAR(camera->GetPositionX(), 100.0f, 0.01f);
    EXPECT_NEAR(camera->GetPositionY(), 0.0f, 0.01f);
    two->Destroy();
    one->SetPosition(300, 200);
    Frame(2);
    EXPECT_NEAR(camera->GetPositionX(), 100.0f, 0.01f);
    EXPECT_NEAR(camera->GetPositionY(), 62.0f, 0.01f);
    EXPECT_NEAR(camera->GetFOV(), 59.8f, 0.01f) << "one player left: the view closes by 0.1 a frame";

    game->twoPlayers = false;
    one->Destroy();
    Frame(2);
    const float start = std::hypot(camera->GetPositionX(), camera->GetPositionY());
    Frame(50);
    EXPECT_NEAR(std::hypot(camera->GetPositionX(), camera->GetPositionY()), start - 50.0f, 0.5f);
    Frame(80);
    EXPECT_FLOAT_EQ(camera->GetPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(camera->GetPositionY(), 0.0f);
    const float fov = camera->GetFOV();
    Frame(10);
    EXPECT_NEAR(camera->GetFOV(), fov - 1.0f, 0.01f);
    Frame(800);
    EXPECT_NEAR(camera->GetFOV(), 10.0f, 0.1f);
}

// Player 2 joins a running one-player game with Enter, is offered the lower
// free character, picks with Left and Right and confirms with a second
// Enter; Enter during a pause does nothing.
TEST_F(GameFlow, ASecondPlayerJoinsChoosesAndComesIn)
{
    Start(0);
    game->tutorial = false;
    game->player1Character = GameRecord::CharacterArt;
    game->RestartLevel();
    Frame(2);
    Tap(Keys::Escape);
    ASSERT_TRUE(game->paused);
    Tap(Keys::Enter);
    EXPECT_FALSE(game->twoPlayers) << "no joining while paused";
    Tap(Keys::Escape);
    ASSERT_FALSE(game->paused);

    Tap(Keys::Enter);
    EXPECT_TRUE(game->twoPlayers);
    EXPECT_EQ(game->player2Character, GameRecord::CharacterCS);
    EXPECT_EQ(HudText("fillertext"), "<- Ul-Dra ->\n Enter to confirm!");
    EXPECT_TRUE(Shown("hudsmiley2"));
    Frame(3);
    EXPECT_EQ(Find("dozero2"), nullptr) << "the joining Enter does not confirm";
    Tap(Keys::Right);
    EXPECT_EQ(game->player2Character, GameRecord::CharacterMath);
    EXPECT_EQ(HudText("fillertext"), "<- Zub-Arkwel ->\n Enter to confirm!");
    Tap(Keys::Left);
    Tap(Keys::Right);
    Tap(Keys::Enter);
    Frame(2);
    DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->character, GameRecord::CharacterMath);
    EXPECT_FALSE(Shown("fillertext"));
    for (const char* name : {"health_bar2", "exp_bar2", "bomb_bar2", "p2health", "p2exp", "p2bomb", "p2_info_txt",
                             "mouse"})
        EXPECT_TRUE(Shown(name)) << name;
}

// For each character of player 1, player 2 is first offered the lower of
// the other two (portrait frame 4 for Zub-Arkwel, else 3), Right picks the
// higher, Left the lower and wins when both are pressed; the confirmed pick
// comes in at (170, 80).
TEST_F(GameFlow, PlayerTwoChoosesBetweenTheCharactersPlayerOneDoesNotPlay)
{
    const struct {
        int p1, offer, offerFrame, right, left;
    } cases[] = {{0, 1, 4, 2, 1}, {1, 0, 3, 2, 0}, {2, 0, 3, 1, 0}};
    const char* const lines[3] = {"<- Ul-Dra ->\n Enter to confirm!", "<- Zub-Arkwel ->\n Enter to confirm!",
                                  "<- Tor-Vin ->\n Enter to confirm!"};
    const char* const looks[3] = {"CS_DOZERO", "MATH_DOZERO", "ART_DOZERO"};
    Start(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.p1);
        game->tutorial = false;
        game->twoPlayers = false;
        game->RestartLevel();
        Frame(2);
        // After the switch: the old level's players write theirs as they go.
        game->player1Character = c.p1;
        Quillworks::Sprite* portrait = Quillworks::FindObject<Quillworks::Sprite>("hudsmiley2");
        ASSERT_NE(portrait, nullptr);
        const auto expectShown = [&](int character, int frame) {
            EXPECT_EQ(game->player2Character, character);
            EXPECT_EQ(HudText("fillertext"), lines[character]);
            EXPECT_STREQ(portrait->GetCurrentAnimationName().c_str(), looks[character]);
            EXPECT_EQ(portrait->GetCurrentFrameIndex(), frame);
        };
        Tap(Keys::Enter);
        expectShown(c.offer, c.offerFrame);
        Tap(Keys::Right);
        expectShown(c.right, 3);
        Hold(Keys::Left, true);
        Hold(Keys::Right, true);
        Frame();
        Hold(Keys::Left, false);
        Hold(Keys::Right, false);
        Frame();
        expectShown(c.left, 3);
        Tap(Keys::Enter);
        Frame(2);
        DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(two->character, c.left);
        EXPECT_NEAR(two->GetPositionX(), 170.0f, 1.0f);
        EXPECT_NEAR(two->GetPositionY(), 80.0f, 1.0f);
    }
}

// In a game begun with two players, player 2 who falls chooses again and
// comes back with the new pick; one who joined during the game does not.
TEST_F(GameFlow, OnlyAGameBegunWithTwoPlayersLetsAFallenPlayerTwoChooseAgain)
{
    const struct {
        bool begunWithTwo;
        bool comesBack;
    } cases[] = {{true, true}, {false, false}};
    Start(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begunWithTwo);
        game->tutorial = false;
        game->twoPlayers = c.begunWithTwo;
        game->RestartLevel();
        Frame(3);
        game->player1Character = GameRecord::CharacterArt;
        game->player2Character = GameRecord::CharacterCS;
        if (!c.begunWithTwo) {
            Tap(Keys::Enter);
            Tap(Keys::Enter);
            Frame(2);
        }
        ASSERT_NE(Find("dozero2"), nullptr);
        Find("dozero2")->Destroy();
        Frame(2);
        ASSERT_EQ(Find("dozero2"), nullptr);
        Tap(Keys::Right); // offered Ul-Dra: Zub-Arkwel
        Tap(Keys::Enter);
        Frame(2);
        DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
        ASSERT_EQ(two != nullptr, c.comesBack);
        if (two) {
            EXPECT_EQ(two->character, GameRecord::CharacterMath);
        }
    }
}

// Alone in the tutorial, player 1's square is all the square wait needs.
TEST_F(GameFlow, AOnePlayerTutorialGoesOnWhenPlayerOnesSquareIsDone)
{
    Start(0);
    game->tutorial = true;
    game->twoPlayers = false;
    game->RestartLevel();
    Frame(3);
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    Quillworks::GameObject* player = Find("dozero1");
    ASSERT_NE(player, nullptr);
    level->tutorialFlags[Level0Class::Part1Step1] = level->tutorialFlags[Level0Class::Part1Step2] = true;
    level->tutorialCounter = 299;
    Frame(); // step 3 ends: the squares
    EXPECT_LT(level->tutorialIds[Level0Class::P2Square], 0) << "no square for an absent player 2";
    TutorialSquare1Class* mine =
        Quillworks::FindObjectById<TutorialSquare1Class>(level->tutorialIds[Level0Class::P1Square]);
    ASSERT_NE(mine, nullptr);
    for (int i = 0; i < 200 && !level->tutorialFlags[Level0Class::Part1Done]; ++i) {
        player->SetPosition(mine->GetPosition());
        Frame();
    }
    EXPECT_TRUE(level->tutorialFlags[Level0Class::Part1Done]);
    EXPECT_FLOAT_EQ(player->GetPositionX(), -158);
    EXPECT_FLOAT_EQ(player->GetPositionY(), 80);
}

// The sound bar shows for 60 frames after a first volume key, fading in and
// out; a key while it shows brings it back at full opacity for 40.
TEST_F(GameFlow, TheSoundBarShowsAndFadesAfterAVolumeKey)
{
    Start(0);
    Frame();
    SoundBarClass* bar = Quillworks::FindObject<SoundBarClass>("soundbar");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(Shown("soundbar"));
    game->SetMasterVolume(0.5f);
    Hold(Keys::Minus, true);
    Frame();
    Hold(Keys::Minus, false);
    Frame(); // timer 60 shown at opacity 0, then 59
    EXPECT_TRUE(Shown("soundbar"));
    EXPECT_TRUE(Shown("soundbarbound"));
    EXPECT_NEAR(bar->GetOpacity(), 1.0f - 39.0f / 40.0f, 1e-4f);
    EXPECT_NEAR(bar->GetScaleX(), 0.4f, 1e-4f);
    EXPECT_NEAR(bar->GetPositionX(), -(1.0f - 0.4f) * 200.0f, 1e-3f);
    Frame(30); // timer 29
    EXPECT_NEAR(bar->GetOpacity(), 1.0f, 1e-4f);
    Tap(Keys::Minus); // restarted at 40 while showing
    EXPECT_NEAR(bar->GetOpacity(), 1.0f, 1e-4f);
    Frame(30); // timer 9
    EXPECT_NEAR(bar->GetOpacity(), 9.0f / 20.0f, 1e-4f);
    Frame(12);
    EXPECT_FALSE(Shown("soundbar"));
    EXPECT_FALSE(Shown("soundbarbound"));
}

namespace {

std::string Said(DozeroClass* player)
{
    return player ? std::string(player->speechText.c_str()) : std::string("<no player>");
}

template <class T>
T* ById(int id)
{
    return id < 0 ? nullptr : Quillworks::FindObjectById<T>(id);
}

} // namespace

// The tutorial with two players: speech steps of 300 frames with each
// player's line, the squares of both players, the monster square, the 50
// bombs of the last part, and at its end level 1 with 5 of 5 bombs.
TEST_F(GameFlow, TheTutorialLeadsTwoPlayersThroughItsThreePartsIntoLevelOne)
{
    Start(0);
    game->tutorial = true;
    game->twoPlayers = true;
    game->RestartLevel();
    Frame(3);
    Level0Class* level = MainLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->tutorial);
    DozeroClass* one = Quillworks::FindObject<DozeroClass>("dozero1");
    DozeroClass* two = Quillworks::FindObject<DozeroClass>("dozero2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(Shown("tutorial_background"));
    EXPECT_FALSE(Shown("machievement1"));
    EXPECT_EQ(Said(one), "Welcome! :)");
    EXPECT_EQ(Said(two), "Yeah, welcome!");
    // The first step lasts 300 frames.
    Frame(299 - level->tutorialCounter);
    EXPECT_FALSE(level->tutorialFlags[Level0Class::Part1Step1]);
    Frame();
    EXPECT_TRUE(level->tutorialFlags[Level0Class::Part1Step1]);
    EXPECT_EQ(Said(one), "Welcome! :)");
    Frame();
    EXPECT_EQ(Said(one), "Try moving me\naround!!");
    EXPECT_EQ(Said(two), "And me\ntoo!");

    // The other steps are cut short: each ends in its next frame.
    const auto endStep = [&] {
        level->tutorialCounter = 299;
        Frame();
    };
    const auto standOnSquares = [&](int flag) {
        Quillworks::GameObject* mine = ById<TutorialSquare1Class>(level->tutorialIds[Level0Class::P1Square]);
        Quillworks::GameObject* theirs = ById<TutorialSquare2Class>(level->tutorialIds[Level0Class::P2Square]);
        ASSERT_NE(mine, nullptr);
        ASSERT_NE(theirs, nullptr);
        for (int i = 0; i < 200 && !level->tutorialFlags[flag]; ++i) {
            one->SetPosition(mine->GetPosition());
            two->SetPosition(theirs->GetPosition());
            Frame();
        }
        ASSERT_TRUE(level->tutorialFlags[flag]);
    };

    endStep(); // step 2
    endStep(); // step 3: the squares
    Frame();
    Quillworks::GameObject* square1 = ById<TutorialSquare1Class>(level->tutorialIds[Level0Class::P1Square]);
    Quillworks::GameObject* square2 = ById<TutorialSquare2Class>(level->tutorialIds[Level0Class::P2Square]);
    Quillworks::GameObject* light1 = ById<Quillworks::Sprite>(level->tutorialIds[Level0Class::P1Highlight]);
    ASSERT_NE(square1, nullptr);
    ASSERT_NE(square2, nullptr);
    ASSERT_NE(light1, nullptr);
    EXPECT_FLOAT_EQ(square1->GetPositionX(), -352);
    EXPECT_FLOAT_EQ(square1->GetPositionY(), 76);
    EXPECT_FLOAT_EQ(square2->GetPositionX(), 352);
    EXPECT_FLOAT_EQ(light1->GetPositionY(), 50);
    standOnSquares(Level0Class::Part1Squares);
    Frame(); // the finish
    EXPECT_TRUE(level->tutorialFlags[Level0Class::Part1Done]);
    EXPECT_FLOAT_EQ(one->GetPositionX(), -158);
    EXPECT_FLOAT_EQ(two->GetPositionX(), 170);
    Quillworks::Sprite* floor = Quillworks::FindObject<Quillworks::Sprite>("tutorial_background");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->GetCurrentFrameIndex(), 1);

    Frame();
    EXPECT_EQ(Said(one), "Now you're\nused to\nmoving!");
    endStep();
    endStep();
    endStep(); // step 3: the monster square
    Frame();
    // Held, so that it can still be asked after its layer lets it go.
    Core::Pointer<Quillworks::GameObject> monster(ById<Quillworks::Sprite>(level->tutorialIds[Level0Class::MonsterSquare]));
    ASSERT_TRUE(monster);
    EXPECT_FLOAT_EQ(monster->GetPositionX(), -1);
    EXPECT_FLOAT_EQ(monster->GetPositionY(), 188);
    EXPECT_EQ(Said(two), "But the maximum\nis up to\n40!");
    endStep();
    endStep(); // step 5: the squares
    Frame();
    standOnSquares(Level0Class::Part2Squares);
    Frame();
    EXPECT_TRUE(level->tutorialFlags[Level0Class::Part2Done]);
    EXPECT_EQ(floor->GetCurrentFrameIndex(), 2);
    EXPECT_TRUE(monster->IsDestroyRequested()) << "the monster square goes with its part";

    Frame();
    EXPECT_EQ(Said(one), "Now, one\n more final\n thing to try!");
    endStep();
    endStep();
    endStep(); // step 3: 50 bombs and a monster square
    Frame();
    EXPECT_EQ(one->bombs, 50);
    EXPECT_EQ(one->maxBombs, 50);
    EXPECT_EQ(two->bombs, 50);
    EXPECT_NE(ById<Quillworks::Sprite>(level->tutorialIds[Level0Class::MonsterSquare]), nullptr);
    endStep(); // step 4: the squares
    Frame();
    standOnSquares(Level0Class::Part3Squares);
    Frame();
    EXPECT_FALSE(level->tutorial);
    EXPECT_FALSE(game->tutorial);
    EXPECT_EQ(level->progress.level, 1);
    EXPECT_EQ(level->progress.endTime, 1200);
    EXPECT_EQ(one->bombs, 5);
    EXPECT_EQ(one->maxBombs, 5);
    EXPECT_EQ(two->bombs, 5);
    EXPECT_FALSE(Shown("tutorial_background"));
    EXPECT_EQ(floor->GetCurrentFrameIndex(), 0);
    EXPECT_TRUE(Shown("machievement1"));
    Frame(2);
    EXPECT_EQ(CountNamed("geometrash"), 10) << "the waves begin";
}
