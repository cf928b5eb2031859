#include "tests/game/KELMIR_GameFlowFixture.h"

#include "core/Core_String.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_Level.h"
#include "framework/Quillworks_Sprite.h"
#include "framework/Quillworks_Text.h"
#include "game/level/KELMIR_CameraFollowClass.h"
#include "game/KELMIR_Keys.h"
#include "game/content/KELMIR_MyGame.h"
#include "game/level/KELMIR_TutorialSquare1Class.h"

#include <string>
#include <vector>

using namespace GameFlowTest;

// A pause holds a player square's count where it is: stepping off and back
// on while paused neither resets nor advances it.
TEST_F(GameFlow, APauseHoldsAPlayerSquaresCount)
{
    Start(0);
    game->tutorial = true; // no waves
    game->RestartLevel();
    Frame(2);
    TutorialSquare1Class* square = CloneMaster<TutorialSquare1Class>("p1tut", -352, 76);
    ASSERT_NE(square, nullptr);
    Quillworks::GameObject* player = Find("dozero1");
    ASSERT_NE(player, nullptr);
    Frame();
    player->SetPosition(-352, 76);
    Frame(60);
    game->paused = true;
    player->SetPosition(0, -200);
    Frame(30);
    player->SetPosition(-352, 76);
    Frame(100);
    EXPECT_FALSE(square->IsDone()) << "counted while paused";
    game->paused = false;
    int frames = 0;
    while (!square->IsDone() && frames < 300) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 61) << "60 of the 121 frames were already counted before the pause";
}

// Both players on the monster square count it down once a frame, not once
// per player.
TEST_F(GameFlow, BothPlayersOnTheMonsterSquareCountOnce)
{
    Start(0);
    game->tutorial = true; // no waves: every "geometrash" is a dummy
    game->twoPlayers = true;
    game->RestartLevel();
    Frame(3);
    ASSERT_NE(CloneMaster<Quillworks::Sprite>("monsquare", -1, 188), nullptr);
    Quillworks::GameObject* one = Find("dozero1");
    Quillworks::GameObject* two = Find("dozero2");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    Frame();
    const int before = CountNamed("geometrash");
    int frame = 0;
    while (CountNamed("geometrash") == before && frame < 200) {
        one->SetPosition(-1, 188);
        two->SetPosition(-1, 188);
        Frame();
        ++frame;
    }
    EXPECT_EQ(frame, 61);
    EXPECT_EQ(CountNamed("geometrash"), before + 1);
}

// Alone, player 1 is followed inside the box of a fifth of the arena's width
// and a sixth of its height.
TEST_F(GameFlow, TheCameraKeepsALonePlayerInsideItsBox)
{
    const struct {
        float x, y, cameraX, cameraY;
    } cases[] = {{300, 200, 100, 62}, {-400, -300, -100, -62}, {40, -30, 40, -30}};
    Start(0);
    game->tutorial = true;
    game->twoPlayers = false;
    game->RestartLevel();
    Frame(3);
    CameraFollowClass* camera = Quillworks::FindObject<CameraFollowClass>("camera0");
    Quillworks::GameObject* player = Find("dozero1");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(player, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        player->SetPosition(c.x, c.y);
        Frame();
        EXPECT_FLOAT_EQ(camera->GetPositionX(), c.cameraX);
        EXPECT_FLOAT_EQ(camera->GetPositionY(), c.cameraY);
        EXPECT_FLOAT_EQ(camera->GetFOV(), 50.0f);
    }
}

// The = key stops at full volume (the - key's floor is pinned elsewhere).
TEST_F(GameFlow, ThePlusKeyStopsAtFullVolume)
{
    const struct {
        float volume, after;
    } cases[] = {{0.95f, 1.0f}, {1.0f, 1.0f}};
    Start(0);
    Frame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        game->SetMasterVolume(c.volume);
        Tap(Keys::Plus);
        EXPECT_FLOAT_EQ(game->GetMasterVolume(), c.after);
    }
}

// The frame-rate text shows, with sixteen decimals, the rate measured at
// the end of the frame before.
TEST_F(GameFlow, TheFrameRateTextShowsTheLastMeasuredRate)
{
    Start(0);
    Frame();
    Quillworks::Text* text = Quillworks::FindObject<Quillworks::Text>("framerate_txt");
    ASSERT_NE(text, nullptr);
    for (int i = 0; i < 3; ++i) {
        game->BeginFrame();
        Frame();
        game->EndFrame();
        const double measured = game->GetCurrentFrameRate();
        game->BeginFrame();
        Frame();
        EXPECT_EQ(std::string(text->GetText().c_str()), std::string(Core::DoubleToString(measured).c_str()));
        game->EndFrame();
    }
}
