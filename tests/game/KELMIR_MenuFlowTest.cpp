#include "KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Level.h"
#include "game/KELMIR_Keys.h"
#include "game/KELMIR_Level0Class.h"
#include "game/KELMIR_MainMenuClass.h"
#include "game/KELMIR_MyGame.h"

#include <string>
#include <vector>

using namespace GameFlowTest;

namespace {

struct Point {
    float x, y;
};

} // namespace

// Down enters the menu on New game and walks the five top-level buttons in
// a cycle; Up walks it backwards.
TEST_F(GameFlow, TheArrowKeysWalkTheMainMenusTopRow)
{
    Start(1);
    Frame();
    Quillworks::GameObject* cursor = Find("mousecursor");
    ASSERT_NE(cursor, nullptr);
    const Point down[] = {{-380, -210}, {-380, -270}, {380, -270}, {380, -330}, {-380, -330}, {-380, -210}};
    for (const Point& p : down) {
        Tap(Keys::Down);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), p.x);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), p.y);
    }
    const Point up[] = {{-380, -330}, {380, -330}, {380, -270}, {-380, -270}, {-380, -210}};
    for (const Point& p : up) {
        Tap(Keys::Up);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), p.x);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), p.y);
    }
}

// Opening one row closes the others; No and Escape close the quit
// confirmation; Credits shows and hides its picture.
TEST_F(GameFlow, TheMainMenuOpensOneRowAtATime)
{
    Start(1);
    Frame();
    Tap(Keys::Down); // New game
    Tap(Keys::Enter);
    Tap(Keys::Enter); // one player
    ASSERT_TRUE(Shown("newtutbutton"));
    ASSERT_TRUE(Shown("new1pbutton"));
    // Escape goes back from the tutorial choice to the player choice.
    Tap(Keys::Escape);
    EXPECT_FALSE(Shown("newtutbutton"));
    EXPECT_TRUE(Shown("new1pbutton"));
    Tap(Keys::Enter); // the cursor is back on one player
    ASSERT_TRUE(Shown("newtutbutton"));

    // Load game while the tutorial choice is shown closes both new-game rows.
    Tap(Keys::Down); // outside the top row: back onto New game, every row closed
    EXPECT_FALSE(Shown("new1pbutton"));
    EXPECT_FALSE(Shown("newtutbutton"));
    Tap(Keys::Enter);
    Tap(Keys::Enter);
    ASSERT_TRUE(Shown("newtutbutton"));
    Find("mousecursor")->SetPosition(-380, -270); // onto Load game
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("load1pbutton"));
    EXPECT_TRUE(Shown("load2pbutton"));
    for (const char* name : {"new1pbutton", "new2pbutton", "newtutbutton", "newnotutbutton"})
        EXPECT_FALSE(Shown(name)) << name;

    // Quit: the confirmation replaces the load row; No closes it.
    Find("mousecursor")->SetPosition(-380, -330);
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("yesbutton"));
    EXPECT_TRUE(Shown("nobutton"));
    EXPECT_FALSE(Shown("load1pbutton"));
    Tap(Keys::Right); // onto No
    Tap(Keys::Enter);
    EXPECT_FALSE(Shown("yesbutton"));
    EXPECT_FALSE(Shown("nobutton"));
    EXPECT_EQ(LevelIndex(), 1);

    // Credits twice: shown, then hidden.
    Find("mousecursor")->SetPosition(380, -330);
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("creditsbg"));
    Tap(Keys::Enter);
    EXPECT_FALSE(Shown("creditsbg"));
}

// Load reads the save file into the record and goes to the selection with
// the chosen number of players.
TEST_F(GameFlow, LoadingFromTheMenuReadsTheSaveAndGoesToTheSelection)
{
    Start(1);
    Frame();
    game->player1Character = GameRecord::CharacterCS;
    game->kills[4] = 33;
    game->SaveGame();
    game->player1Character = GameRecord::CharacterArt;
    game->kills[4] = 0;
    game->tutorial = true;
    Find("mousecursor")->SetPosition(-380, -270);
    Frame(2);
    Tap(Keys::Enter);
    Tap(Keys::Right); // two players
    Tap(Keys::Enter);
    Frame();
    EXPECT_EQ(LevelIndex(), 2);
    EXPECT_TRUE(game->twoPlayers);
    EXPECT_EQ(game->player1Character, GameRecord::CharacterCS);
    EXPECT_EQ(game->kills[4], 33);
    EXPECT_TRUE(game->tutorial) << "loading leaves the tutorial flag as it was";
}

// The menu waits a minute before its smileys come, then spawns one every
// six frames; entering the menu forgets the checkpoint.
TEST_F(GameFlow, TheMenuSmileysComeAfterAMinute)
{
    Start(0);
    game->checkpoint = 10;
    game->GoToLevel(Core::String("Menu"));
    Frame();
    MainMenuClass* menu = dynamic_cast<MainMenuClass*>(game->GetCurrentLevel());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(game->checkpoint, 0);
    EXPECT_EQ(menu->idleWait, 3599) << "one frame of the minute has run";
    const auto smileys = [] { return CountNamed("msmiley1") + CountNamed("msmiley2") + CountNamed("msmiley3"); };
    const int masters = smileys();
    menu->idleWait = 2; // skip ahead to the minute's end
    Frame(2);
    EXPECT_EQ(smileys(), masters) << "none while the wait runs";
    Frame();
    EXPECT_EQ(smileys(), masters + 1);
    Frame(5);
    EXPECT_EQ(smileys(), masters + 1);
    Frame();
    EXPECT_EQ(smileys(), masters + 2);
}

// Pause menu by keyboard: Right enters on Resume and steps along the row;
// Return asks first, Escape closes the question and stays paused; Quit
// replaces the return question; Return, yes goes to the menu unpaused.
TEST_F(GameFlow, ThePauseMenuAsksBeforeReturningOrQuitting)
{
    StartWithoutTutorial();
    Quillworks::GameObject* cursor = Find("hudmousecursor");
    ASSERT_NE(cursor, nullptr);
    Tap(Keys::Escape);
    ASSERT_TRUE(game->paused);
    EXPECT_TRUE(Shown("hudmousecursor"));
    EXPECT_TRUE(Shown("trashcount"));
    EXPECT_FALSE(Shown("returnyesbutton"));
    Tap(Keys::Right);
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -322);
    const Point row[] = {{-171, -187}, {-21, -181}};
    for (const Point& p : row) {
        Tap(Keys::Right);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), p.x);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), p.y);
    }
    Tap(Keys::Enter); // Return
    EXPECT_TRUE(Shown("returnyesbutton"));
    EXPECT_TRUE(Shown("returnnobutton"));
    Tap(Keys::Escape);
    EXPECT_FALSE(Shown("returnyesbutton"));
    EXPECT_TRUE(game->paused) << "Escape only closed the question";
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -21);

    Tap(Keys::Enter); // Return again: it works at once after the question closed
    ASSERT_TRUE(Shown("returnyesbutton"));
    cursor->SetPosition(308, -188); // onto Quit
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("quityesbutton"));
    EXPECT_FALSE(Shown("returnyesbutton")) << "only one question at a time";
    EXPECT_FALSE(Shown("returnnobutton"));
    Tap(Keys::Escape);
    EXPECT_FALSE(Shown("quityesbutton"));

    cursor->SetPosition(-21, -181);
    Frame(2);
    Tap(Keys::Enter);
    Frame(); // the cursor now rests on yes
    game->tutorial = true;
    Tap(Keys::Enter);
    EXPECT_EQ(LevelIndex(), 1);
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(game->tutorial);
}

// On the lose screen Escape does nothing without a question; each of the
// three buttons asks first and opening one question closes the others;
// Restart, yes builds the main level anew.
TEST_F(GameFlow, TheEndMenuAsksForEachButton)
{
    StartOnTheLoseScreen();
    ASSERT_TRUE(game->endScreen);
    Quillworks::GameObject* cursor = Find("hudmousecursor");
    ASSERT_NE(cursor, nullptr);
    Tap(Keys::Escape);
    EXPECT_FALSE(game->paused) << "Escape neither pauses nor continues here";
    EXPECT_TRUE(Shown("losescreen"));
    Tap(Keys::Right); // onto Restart
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -278);
    Tap(Keys::Right); // Restart to Return
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -21);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("returnyesbutton"));
    Tap(Keys::Escape);
    EXPECT_FALSE(Shown("returnyesbutton"));
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -21);
    Tap(Keys::Right); // Return to Quit
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), 308);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("quityesbutton"));
    cursor->SetPosition(-278, -189); // onto Restart
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("restartyesbutton"));
    EXPECT_FALSE(Shown("quityesbutton"));
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -316);
    // The new level may well be built where the old one stood, so the old
    // one is marked instead of compared by address: only a level built
    // afresh has lost the mark.
    Level0Class* before = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(before, nullptr);
    const int mark = 12345;
    before->tutorialCounter = mark;
    Tap(Keys::Enter); // yes
    Frame();
    Level0Class* after = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->tutorialCounter, mark) << "Restart builds the level afresh";
    EXPECT_EQ(LevelIndex(), 0);
    EXPECT_FALSE(game->endScreen);
    EXPECT_FALSE(game->paused);
    EXPECT_NE(Find("dozero1"), nullptr);
}

// F8 and F9 save and load in any level, the menu included; Numpad 1 clears
// the pause and builds the current level anew.
TEST_F(GameFlow, TheGlobalKeysSaveLoadAndRestartAnywhere)
{
    Start(1);
    Frame();
    game->kills[0] = 7;
    Tap(Keys::F8);
    ASSERT_TRUE(SaveExists()) << "saved in the menu, without players";
    game->kills[0] = 0;
    Tap(Keys::F9);
    EXPECT_EQ(game->kills[0], 7);

    game->tutorial = false;
    game->GoToLevel(Core::String("level0"));
    Frame(2);
    Level0Class* level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    level->progress.level = 7;
    Tap(Keys::Escape);
    ASSERT_TRUE(game->paused);
    Tap(Keys::Numpad1);
    level = dynamic_cast<Level0Class*>(game->GetCurrentLevel());
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(game->paused);
    EXPECT_EQ(level->progress.level, 1) << "built anew";
    EXPECT_FALSE(Shown("pausemenu"));
}
