// The character selection and the main level's pause menu driven in their
// real levels: what one player's choice closes to the other, what the menus
// keep, write and show.
#include "tests/game/KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "game/screens/KELMIR_CharSelectClass.h"
#include "game/players/KELMIR_DozeroClass.h"
#include "game/KELMIR_Keys.h"
#include "game/sound/KELMIR_MenuSoundClass.h"
#include "game/content/KELMIR_MyGame.h"

#include <string>
#include <vector>

using namespace GameFlowTest;

namespace {

// Mouse x over each picture, in window pixels, at a height on the pictures.
const int pictureMouseX[3] = {182, 512, 840};
const int pictureMouseY = 350;

// The select sound made to loop, so that "playing" tells whether it was
// started since the last Stop however long the frames take.
MenuSoundClass* LoopingSelectSound()
{
    MenuSoundClass* sound = Quillworks::FindObject<MenuSoundClass>("mmenuselectsound");
    if (sound)
        sound->SetLooping(true);
    return sound;
}

float X(Quillworks::GameObject* object)
{
    return object ? object->GetPositionX() : -9999.0f;
}

} // namespace

// A character confirmed by one player is closed to the other: player 2's
// hover and click skip player 1's pick, and player 1's arrow jumps over
// player 2's pick, whose K confirms nothing.
TEST_F(GameFlow, AConfirmedCharacterIsClosedToTheOtherPlayer)
{
    Start(1);
    game->twoPlayers = true;
    game->player2Character = 2;
    game->GoToLevel(Core::String("CharSelect"));
    Frame(2);
    ASSERT_EQ(LevelIndex(), 2);
    CharSelectClass* select = dynamic_cast<CharSelectClass*>(Level());
    ASSERT_NE(select, nullptr);
    Tap(Keys::K); // player 1: Ul-Dra
    ASSERT_EQ(select->p1Choice, 0);
    mouse.x = pictureMouseX[1], mouse.y = pictureMouseY;
    Frame(3);
    EXPECT_EQ(select->p2Cursor, 1);
    EXPECT_FLOAT_EQ(X(Find("p2arrow")), 40);
    mouse.x = pictureMouseX[0];
    Frame(3);
    EXPECT_EQ(select->p2Cursor, 1) << "no move onto player 1's character";
    EXPECT_FLOAT_EQ(X(Find("p2arrow")), 40);
    mouse.buttons[0] = true;
    Frame();
    mouse.buttons[0] = false;
    Frame();
    EXPECT_EQ(select->p2Choice, -1) << "no click on player 1's character";
    EXPECT_EQ(game->player2Character, 2);
    EXPECT_FALSE(Shown("p2stamp"));

    // Anew: player 2 takes Zub-Arkwel while player 1's arrow rests on it.
    game->GoToLevel(Core::String("CharSelect"));
    Frame(2);
    select = dynamic_cast<CharSelectClass*>(Level());
    ASSERT_NE(select, nullptr);
    Tap(Keys::D);
    ASSERT_EQ(select->p1Cursor, 1);
    mouse.x = pictureMouseX[1];
    Frame(3);
    mouse.buttons[0] = true;
    Frame();
    mouse.buttons[0] = false;
    Frame();
    ASSERT_EQ(select->p2Choice, 1);
    EXPECT_EQ(game->player2Character, 1);
    EXPECT_FLOAT_EQ(X(Find("p2stamp")), 0);
    Tap(Keys::K);
    EXPECT_EQ(select->p1Choice, -1) << "K on player 2's character";
    EXPECT_EQ(game->player1Character, 0);
    EXPECT_FALSE(Shown("p1stamp"));
    const struct {
        int key, cursor;
        float arrowX;
    } moves[] = {{Keys::A, 0, -370}, {Keys::D, 2, 300}, {Keys::A, 0, -370}, {Keys::D, 2, 300}};
    for (const auto& m : moves) {
        Tap(m.key);
        EXPECT_EQ(select->p1Cursor, m.cursor);
        EXPECT_FLOAT_EQ(X(Find("p1arrow")), m.arrowX);
    }
    Tap(Keys::K);
    EXPECT_EQ(select->p1Choice, 2);
    EXPECT_EQ(game->player1Character, 2);
    EXPECT_FLOAT_EQ(X(Find("p1stamp")), 330);

    // The white screen: opacity 1 - timer / 60 from the frame of the last
    // choice, full after 61 frames; the switch comes two frames later.
    Quillworks::GameObject* white = Find("whitescreen");
    ASSERT_NE(white, nullptr);
    EXPECT_NEAR(white->GetOpacity(), 1.0f / 60.0f, 1e-5f) << "two fade frames into the tap";
    Frame(59);
    EXPECT_FLOAT_EQ(white->GetOpacity(), 1.0f);
    Frame();
    EXPECT_EQ(LevelIndex(), 2);
    Frame();
    EXPECT_EQ(LevelIndex(), 0);
}

// In a one-player game player 2's arrow and cursor are hidden and the mouse
// chooses nothing.
TEST_F(GameFlow, TheMouseChoosesNothingForOnePlayer)
{
    Start(2);
    ASSERT_FALSE(game->twoPlayers);
    game->player2Character = 2;
    Frame();
    CharSelectClass* select = dynamic_cast<CharSelectClass*>(Level());
    ASSERT_NE(select, nullptr);
    ASSERT_NE(Find("p2arrow"), nullptr);
    EXPECT_FALSE(Shown("p2arrow"));
    EXPECT_FALSE(Shown("mousecursor"));
    mouse.x = pictureMouseX[1], mouse.y = pictureMouseY;
    Frame(3);
    mouse.buttons[0] = true;
    Frame();
    mouse.buttons[0] = false;
    Frame(70);
    EXPECT_EQ(select->p2Cursor, 0);
    EXPECT_EQ(select->p2Choice, -1);
    EXPECT_EQ(game->player2Character, 2);
    EXPECT_FALSE(Shown("p2stamp"));
    EXPECT_EQ(LevelIndex(), 2) << "no fade without player 1's choice";
}

// Player 2's aiming cursor is hidden while paused and back on continuing,
// by Resume or by Escape; a one-player game never shows it.
TEST_F(GameFlow, ThePauseHidesPlayerTwosCursorUntilPlayGoesOn)
{
    const struct {
        bool pair, byResume;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pair ? "pair" : "one player") + (c.byResume ? ", Resume" : ", Escape"));
        if (c.pair) {
            StartPair();
        } else {
            Start(0);
            game->tutorial = false;
            game->RestartLevel();
            Frame(10);
        }
        EXPECT_EQ(Shown("mouse"), c.pair);
        Tap(Keys::Escape);
        ASSERT_TRUE(game->paused);
        EXPECT_FALSE(Shown("mouse"));
        if (c.byResume) {
            Find("hudmousecursor")->SetPosition(-322, -188);
            Frame(2);
            Tap(Keys::Enter);
        } else {
            Tap(Keys::Escape);
        }
        EXPECT_FALSE(game->paused);
        EXPECT_FALSE(Shown("pausemenu"));
        EXPECT_FALSE(Shown("hudmousecursor"));
        EXPECT_EQ(Shown("mouse"), c.pair);
        EndGame();
    }
}

// Right during play only moves the hidden menu cursor onto Resume; the
// pause menu's Save writes the file and leaves the menu as it was.
TEST_F(GameFlow, RightInPlayAndSaveInThePauseMenuChangeNothingElse)
{
    StartWithoutTutorial();
    Quillworks::GameObject* cursor = Find("hudmousecursor");
    ASSERT_NE(cursor, nullptr);
    cursor->SetPosition(0, 300);
    Frame(2);
    Tap(Keys::Right);
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -322);
    EXPECT_FLOAT_EQ(cursor->GetPositionY(), -188);
    EXPECT_FALSE(cursor->GetVisible());
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(Shown("pausemenu"));

    Tap(Keys::Escape);
    ASSERT_TRUE(game->paused);
    Tap(Keys::Right); // Resume to Save
    ASSERT_FLOAT_EQ(cursor->GetPositionX(), -171);
    ASSERT_FALSE(SaveExists());
    Tap(Keys::Enter);
    EXPECT_TRUE(SaveExists());
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(Shown("pausemenu"));
    EXPECT_TRUE(Shown("savebutton"));
    for (const char* name : {"returnyesbutton", "returnnobutton", "quityesbutton", "quitnobutton"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -171);
}

// No closes its question and puts the cursor back on the button that
// opened it, which opens the question again at once.
TEST_F(GameFlow, AfterNoThePauseButtonAsksAgainAtOnce)
{
    const struct {
        const char* yes;
        float buttonX, buttonY;
    } cases[] = {{"returnyesbutton", -21, -181}, {"quityesbutton", 308, -188}};
    StartWithoutTutorial();
    Quillworks::GameObject* cursor = Find("hudmousecursor");
    ASSERT_NE(cursor, nullptr);
    Tap(Keys::Escape);
    ASSERT_TRUE(game->paused);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yes);
        cursor->SetPosition(c.buttonX, c.buttonY);
        Frame(2);
        Tap(Keys::Enter);
        ASSERT_TRUE(Shown(c.yes));
        Frame();
        Tap(Keys::Right); // yes to no
        Tap(Keys::Enter);
        EXPECT_FALSE(Shown(c.yes));
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), c.buttonX);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), c.buttonY);
        EXPECT_TRUE(game->paused);
        Tap(Keys::Enter);
        EXPECT_TRUE(Shown(c.yes)) << "the button works again at once";
        Tap(Keys::Escape);
        ASSERT_FALSE(Shown(c.yes));
    }
}

// Leaving the level by Return, yes or by the restart key keeps the
// characters, the experience earned in it and the kill counts in memory,
// and writes no save file.
TEST_F(GameFlow, LeavingTheLevelKeepsTheProgressUnsaved)
{
    const struct {
        bool byReturn;
        int levelAfter;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byReturn ? "Return, yes" : "restart key");
        Start(0);
        game->tutorial = false;
        game->player1Character = 2;
        game->RestartLevel();
        Frame(3);
        DozeroClass* player = Quillworks::FindObject<DozeroClass>("dozero1");
        ASSERT_NE(player, nullptr);
        player->experience = 37;
        game->kills[3] = 9;
        LeaveMainLevel(c.byReturn);
        Frame();
        ASSERT_EQ(LevelIndex(), c.levelAfter);
        EXPECT_EQ(game->player1Character, 2);
        EXPECT_EQ(game->GetExperience(0, 2), 37);
        EXPECT_EQ(game->kills[3], 9);
        EXPECT_FALSE(SaveExists());
        if (!c.byReturn) {
            player = Quillworks::FindObject<DozeroClass>("dozero1");
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->experience, 37) << "the new level's player starts from it";
        }
        EndGame();
    }
}

// Each question of the end-of-game menu closes by No or Escape and puts the
// cursor back on its button; Escape's point for Quit is the end row's.
TEST_F(GameFlow, TheEndMenuQuestionsCloseOntoTheirButtons)
{
    const struct {
        const char* yes;
        float buttonX, buttonY;
        bool byEscape;
        float backX, backY;
    } cases[] = {{"restartyesbutton", -278, -189, false, -278, -189}, {"restartyesbutton", -278, -189, true, -278, -189},
                 {"returnyesbutton", -21, -181, false, -21, -181},     {"returnyesbutton", -21, -181, true, -21, -181},
                 {"quityesbutton", 308, -190, false, 308, -188},       {"quityesbutton", 308, -190, true, 308, -190}};
    StartOnTheLoseScreen();
    ASSERT_TRUE(game->endScreen);
    Quillworks::GameObject* cursor = Find("hudmousecursor");
    ASSERT_NE(cursor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.yes) + (c.byEscape ? ", Escape" : ", No"));
        cursor->SetPosition(c.buttonX, c.buttonY);
        Frame(2);
        Tap(Keys::Enter);
        ASSERT_TRUE(Shown(c.yes));
        if (c.byEscape) {
            Tap(Keys::Escape);
        } else {
            Frame();
            Tap(Keys::Right); // yes to no
            Tap(Keys::Enter);
        }
        EXPECT_FALSE(Shown(c.yes));
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), c.backX);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), c.backY);
        Frame();
        Tap(Keys::Enter);
        EXPECT_TRUE(Shown(c.yes)) << "the button asks again at once";
        Tap(Keys::Escape);
        ASSERT_FALSE(Shown(c.yes));
    }
    EXPECT_EQ(LevelIndex(), 0);
    EXPECT_TRUE(game->endScreen);
}

// Right and Left walk each menu's row from end to end without wrapping,
// which needs every point to lie on its button.
TEST_F(GameFlow, TheArrowKeysWalkEachMenuRowWithoutWrapping)
{
    struct Point {
        float x, y;
    };
    const struct {
        bool endMenu;
        std::vector<Point> row;
    } cases[] = {{false, {{-322, -188}, {-171, -187}, {-21, -181}, {129, -191}, {308, -188}}},
                 {true, {{-278, -189}, {-21, -181}, {308, -190}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endMenu ? "end-of-game menu" : "pause menu");
        if (c.endMenu)
            StartOnTheLoseScreen();
        else
            StartPaused();
        ASSERT_TRUE(c.endMenu ? game->endScreen : game->paused);
        Quillworks::GameObject* cursor = Find("hudmousecursor");
        ASSERT_NE(cursor, nullptr);
        cursor->SetPosition(0, 300);
        Frame(2);
        const auto expectAt = [&](const Point& p, std::size_t i) {
            EXPECT_FLOAT_EQ(cursor->GetPositionX(), p.x) << i;
            EXPECT_FLOAT_EQ(cursor->GetPositionY(), p.y) << i;
        };
        for (std::size_t i = 0; i < c.row.size(); ++i) {
            Tap(Keys::Right);
            expectAt(c.row[i], i);
        }
        Tap(Keys::Right);
        expectAt(c.row.back(), c.row.size());
        for (std::size_t i = c.row.size() - 1; i-- > 0;) {
            Tap(Keys::Left);
            expectAt(c.row[i], i);
        }
        Tap(Keys::Left);
        expectAt(c.row.front(), 0);
        EndGame();
    }
}

// The hover sound starts when the cursor comes to another item: at each
// step around the main menu's top buttons and along its rows; at each
// move of player 1's arrow in the selection, never for player 2's hovering,
// which shares the every-frame request; at each step along the pause row;
// not along the end row, whose buttons share one key; and on the same
// button again once the cursor has been off every button for the hold.
TEST_F(GameFlow, TheHoverSoundStartsOnlyWhenTheItemChanges)
{
    Start(1);
    Frame();
    MenuSoundClass* sound = LoopingSelectSound();
    ASSERT_NE(sound, nullptr);
    Tap(Keys::Down); // onto New game
    Frame(2);
    const struct {
        int key;
        const char* onto;
    } steps[] = {{Keys::Down, "Load game"},
                 {Keys::Down, "Full screen"},
                 {Keys::Down, "Credits"},
                 {Keys::Down, "Quit"},
                 {Keys::Up, "Credits"},
                 {Keys::Up, "Full screen"},
                 {Keys::Up, "Load game"},
                 {Keys::Enter, "load, one player"},
                 {Keys::Right, "load, two players"},
                 {Keys::Left, "load, one player"},
                 {Keys::Escape, "Load game"},
                 {Keys::Up, "New game"},
                 {Keys::Enter, "new, one player"},
                 {Keys::Right, "new, two players"},
                 {Keys::Enter, "tutorial"},
                 {Keys::Right, "no tutorial"},
                 {Keys::Left, "tutorial"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.onto);
        sound->Stop();
        Frame(40);
        EXPECT_FALSE(sound->IsPlaying()) << "resting on the last button";
        Tap(step.key);
        Frame();
        EXPECT_TRUE(sound->IsPlaying());
    }

    game->twoPlayers = true;
    game->GoToLevel(Core::String("CharSelect"));
    Frame();
    sound = LoopingSelectSound();
    ASSERT_NE(sound, nullptr);
    sound->Stop();
    mouse.x = pictureMouseX[2], mouse.y = pictureMouseY;
    Frame(40);
    EXPECT_FALSE(sound->IsPlaying()) << "player 2 hovering";
    Tap(Keys::D);
    EXPECT_TRUE(sound->IsPlaying()) << "player 1's move";
    sound->Stop();
    Frame(40);
    EXPECT_FALSE(sound->IsPlaying());

    const struct {
        bool endMenu, playsOnStep;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endMenu ? "end-of-game menu" : "pause menu");
        EndGame();
        if (c.endMenu)
            StartOnTheLoseScreen();
        else
            StartPaused();
        ASSERT_TRUE(c.endMenu ? game->endScreen : game->paused);
        sound = LoopingSelectSound();
        ASSERT_NE(sound, nullptr);
        Tap(Keys::Right); // onto the row's first button
        Frame();
        EXPECT_TRUE(sound->IsPlaying()) << "on the first button";
        sound->Stop();
        Frame(40);
        EXPECT_FALSE(sound->IsPlaying()) << "resting on it";
        Tap(Keys::Right);
        Frame();
        EXPECT_EQ(sound->IsPlaying(), c.playsOnStep) << "stepped to the next button";
        // Off every button for longer than the hold, then back to the same one.
        Quillworks::GameObject* cursor = Find("hudmousecursor");
        ASSERT_NE(cursor, nullptr);
        const Math::Point2D on = cursor->GetPosition();
        cursor->SetPosition(-480, 360);
        Frame(20);
        sound->Stop();
        cursor->SetPosition(on.x, on.y);
        Frame(2);
        EXPECT_TRUE(sound->IsPlaying()) << "back on the same button after the hold";
    }
}
