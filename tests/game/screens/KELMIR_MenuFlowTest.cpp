#include "tests/game/KELMIR_GameFlowFixture.h"

#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Level.h"
#include "game/KELMIR_Keys.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/screens/KELMIR_MainMenuClass.h"
#include "game/screens/KELMIR_MenuDozeroClass.h"
#include "game/content/KELMIR_MyGame.h"
#include "pal/PAL_MessagePump.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace GameFlowTest;

namespace {

struct Point {
    float x, y;
};

} // namespace

// Down enters the menu on New game and walks the five top-level buttons in
// a cycle, lighting the button under the cursor and only that one; Up
// walks it backwards. Moving the mouse takes the cursor back from the keys.
TEST_F(GameFlow, TheArrowKeysWalkTheMainMenusTopRow)
{
    Start(1);
    Frame();
    Quillworks::GameObject* cursor = Find("mousecursor");
    ASSERT_NE(cursor, nullptr);
    const char* const top[] = {"newgamebutton", "loadgamebutton", "fullscreenbutton", "creditsbutton", "quitbutton"};
    const struct {
        Point at;
        const char* button;
    } down[] = {{{-380, -210}, "newgamebutton"}, {{-380, -270}, "loadgamebutton"},
                {{380, -270}, "fullscreenbutton"}, {{380, -330}, "creditsbutton"},
                {{-380, -330}, "quitbutton"},      {{-380, -210}, "newgamebutton"}};
    for (const auto& d : down) {
        SCOPED_TRACE(d.button);
        Tap(Keys::Down);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), d.at.x);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), d.at.y);
        // A step is a jump: the pass that follows it finds only the new
        // button under the cursor, not the old one or any on the way.
        for (const char* name : top) {
            Quillworks::Sprite* button = Quillworks::FindObject<Quillworks::Sprite>(name);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetCurrentFrameIndex(), std::string(name) == d.button ? 1 : 0) << name;
        }
    }
    const Point up[] = {{-380, -330}, {380, -330}, {380, -270}, {-380, -270}, {-380, -210}};
    for (const Point& p : up) {
        Tap(Keys::Up);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), p.x);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), p.y);
    }
    // The mouse's window pixels count from the top; the cursor's world
    // point is centred on the screen with y up.
    mouse.x = 300, mouse.y = 300;
    Frame(2);
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), 300 - 512);
    EXPECT_FLOAT_EQ(cursor->GetPositionY(), 767 - 300 - 384);
    // A mouse at rest leaves the keys in charge.
    Tap(Keys::Down);
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -380);
    EXPECT_FLOAT_EQ(cursor->GetPositionY(), -210);
}

// Escape closes one step at a time and puts the cursor on the button that
// opened what it closed, so Return opens it again at once; Down off the
// top-level buttons closes every row.
TEST_F(GameFlow, EscapeInTheMainMenuGoesBackOneStep)
{
    Start(1);
    Frame();
    Quillworks::GameObject* cursor = Find("mousecursor");
    ASSERT_NE(cursor, nullptr);
    const struct {
        const char* state;
        Point opener;
        int returns;           // Returns from the opener: each action moves the cursor on
        const char* closed[2]; // what Escape hides
        const char* kept[2];   // what stays shown
        Point back;
    } cases[] = {
        {"new game, players", {-380, -210}, 1, {"new1pbutton", "new2pbutton"}, {}, {-380, -210}},
        {"new game, tutorial", {-380, -210}, 2, {"newtutbutton", "newnotutbutton"}, {"new1pbutton", "new2pbutton"},
         {-180, -210}},
        {"load", {-380, -270}, 1, {"load1pbutton", "load2pbutton"}, {}, {-380, -270}},
        {"quit confirmation", {-380, -330}, 1, {"yesbutton", "nobutton"}, {}, {-380, -330}},
    };
    const char* const rows[] = {"new1pbutton",  "new2pbutton",  "newtutbutton", "newnotutbutton",
                                "load1pbutton", "load2pbutton", "yesbutton",    "nobutton"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        cursor->SetPosition(c.opener.x, c.opener.y);
        Frame(2);
        for (int i = 0; i < c.returns; ++i)
            Tap(Keys::Enter);
        ASSERT_TRUE(Shown(c.closed[0]) && Shown(c.closed[1]));
        Tap(Keys::Escape);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), c.back.x);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), c.back.y);
        for (const char* name : rows) {
            const bool kept =
                (c.kept[0] && std::string(name) == c.kept[0]) || (c.kept[1] && std::string(name) == c.kept[1]);
            EXPECT_EQ(Shown(name), kept) << name;
        }
        Tap(Keys::Enter);
        EXPECT_TRUE(Shown(c.closed[0]) && Shown(c.closed[1])) << "opened again from where Escape left the cursor";

        // Off the buttons, Down closes everything and lands on New game.
        cursor->SetPosition(0, 300);
        Frame(2);
        Tap(Keys::Down);
        EXPECT_FLOAT_EQ(cursor->GetPositionX(), -380);
        EXPECT_FLOAT_EQ(cursor->GetPositionY(), -210);
        for (const char* name : rows)
            EXPECT_FALSE(Shown(name)) << name;
    }

    // With the new-game row open its button does not step: Down on it
    // leaves the cursor and the row as they are.
    Tap(Keys::Enter);
    ASSERT_TRUE(Shown("new1pbutton"));
    cursor->SetPosition(-380, -210);
    Frame(2);
    Tap(Keys::Down);
    EXPECT_FLOAT_EQ(cursor->GetPositionX(), -380);
    EXPECT_FLOAT_EQ(cursor->GetPositionY(), -210);
    EXPECT_TRUE(Shown("new1pbutton"));
    EXPECT_EQ(Quillworks::FindObject<Quillworks::Sprite>("newgamebutton")->GetCurrentFrameIndex(), 2)
        << "a chosen top-level button keeps its frame while its row is open";
}

// Every way into the character selection: the new-game path sets the
// player count and the tutorial and starts the progress afresh; the load
// path without a save file keeps the progress and the tutorial flag.
// Either way a new session starts at difficulty 1.
TEST_F(GameFlow, EachMainMenuChoiceOpensTheSelectionWithItsSettings)
{
    Start(1);
    Frame();
    Quillworks::GameObject* cursor = nullptr;
    const struct {
        const char* path;
        Point opener;
        std::vector<int> keys; // after the first Return
        bool twoPlayers, tutorial, fresh;
    } cases[] = {
        {"new, one player, tutorial", {-380, -210}, {Keys::Enter, Keys::Enter}, false, true, true},
        {"new, two players, no tutorial", {-380, -210}, {Keys::Right, Keys::Enter, Keys::Right, Keys::Enter}, true,
         false, true},
        {"load, one player", {-380, -270}, {Keys::Enter}, false, true, false},
        {"load, two players", {-380, -270}, {Keys::Right, Keys::Enter}, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(LevelIndex(), 1);
        cursor = Find("mousecursor");
        ASSERT_NE(cursor, nullptr);
        ASSERT_FALSE(SaveExists());
        game->twoPlayers = !c.twoPlayers;
        game->tutorial = c.fresh ? !c.tutorial : c.tutorial;
        game->kills[0] = 5;
        game->player1Character = GameRecord::CharacterCS;
        game->difficulty = 4;
        cursor->SetPosition(c.opener.x, c.opener.y);
        Frame(2);
        Tap(Keys::Enter);
        for (int key : c.keys)
            Tap(key);
        Frame();
        ASSERT_EQ(LevelIndex(), 2);
        EXPECT_EQ(game->twoPlayers, c.twoPlayers);
        EXPECT_EQ(game->tutorial, c.tutorial);
        EXPECT_EQ(game->kills[0], c.fresh ? 0 : 5);
        EXPECT_EQ(game->player1Character, c.fresh ? GameRecord::CharacterArt : GameRecord::CharacterCS);
        EXPECT_EQ(game->difficulty, 1);
        game->GoToLevel(Core::String("Menu"));
        Frame(2);
    }

    // Quit, then yes: the main loop ends.
    while (!PAL::PumpMessages()) {
    }
    cursor = Find("mousecursor");
    cursor->SetPosition(-380, -330);
    Frame(2);
    Tap(Keys::Enter);
    Tap(Keys::Enter); // yes, where Quit put the cursor
    EXPECT_FALSE(PAL::PumpMessages()) << "the quit message";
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
    // Both new-game choices were forgotten with their rows: New game opens
    // the player choice afresh, and its buttons answer.
    Find("mousecursor")->SetPosition(-380, -210);
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_FALSE(Shown("newtutbutton"));
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("newtutbutton"));
    Find("mousecursor")->SetPosition(-380, -270); // back to the load row
    Frame(2);
    Tap(Keys::Enter);
    ASSERT_TRUE(Shown("load1pbutton"));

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

    // Credits twice: shown, then hidden. While the picture is up the other
    // buttons still answer: Full screen switches the display there and back.
    Find("mousecursor")->SetPosition(380, -330);
    Frame(2);
    Tap(Keys::Enter);
    EXPECT_TRUE(Shown("creditsbg"));
    ASSERT_FALSE(game->IsFullScreen());
    Tap(Keys::Up); // onto Full screen
    Tap(Keys::Enter);
    EXPECT_TRUE(game->IsFullScreen());
    Tap(Keys::Enter);
    EXPECT_FALSE(game->IsFullScreen());
    EXPECT_TRUE(Shown("creditsbg"));
    Tap(Keys::Down); // back onto Credits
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

    // The rest of the face, undrawn: one every six frames up to the 16th,
    // then one every eleven up to the 40th; the step after it starts a
    // 240-frame wait.
    StopDrawing();
    int frames = 0;
    while (menu->idleWait == 0 && frames < 600) {
        Frame();
        ++frames;
    }
    // Each of the first 15 steps is six frames long, each of the next 25
    // eleven; counted here from the second smiley.
    EXPECT_EQ(frames, 15 * 6 + 25 * 11 - 6);
    EXPECT_EQ(menu->idleWait, 240);
    EXPECT_EQ(menu->smileyCount, 40);
    // The outer circle from any master, the first eye from the first, the
    // second eye from the second and the smile from the third; every clone
    // shown though its master is hidden.
    const auto clones = [] {
        std::vector<MenuDozeroClass*> found;
        for (const char* name : {"msmiley1", "msmiley2", "msmiley3"}) {
            std::vector<Quillworks::GameObject*> named;
            Quillworks::GetGameObjectsByName(Core::String(name), named);
            for (Quillworks::GameObject* object : named) {
                MenuDozeroClass* smiley = dynamic_cast<MenuDozeroClass*>(object);
                if (smiley && smiley->GetPathMode() > 0 && !smiley->IsDestroyRequested())
                    found.push_back(smiley);
            }
        }
        std::sort(found.begin(), found.end(),
                  [](MenuDozeroClass* a, MenuDozeroClass* b) { return a->GetID() < b->GetID(); });
        return found;
    };
    std::vector<MenuDozeroClass*> face = clones();
    ASSERT_EQ(face.size(), 40u);
    const struct {
        int mode;
        const char* master; // null: any of the three
        int count;
        float apart;        // units along the curve between neighbours
    } curves[] = {{1, nullptr, 15, 500.0f / 10}, {2, "msmiley1", 3, 200.0f * 11 / 60},
                  {3, "msmiley2", 3, 200.0f * 11 / 60}, {4, "msmiley3", 19, 400.0f * 11 / 60}};
    for (const auto& c : curves) {
        SCOPED_TRACE(c.mode);
        std::vector<MenuDozeroClass*> on;
        for (MenuDozeroClass* smiley : face)
            if (smiley->GetPathMode() == c.mode)
                on.push_back(smiley);
        ASSERT_EQ(int(on.size()), c.count);
        for (std::size_t i = 0; i < on.size(); ++i) {
            if (c.master) {
                EXPECT_EQ(on[i]->GetName().compare(c.master), 0) << i;
            }
            EXPECT_TRUE(on[i]->GetVisible()) << i;
            if (i == 0)
                continue;
            // Spawned one after the other, each runs the same distance
            // ahead of the next, around the curve.
            const PathFollower& ahead = on[i - 1]->GetFollower(c.mode - 1);
            const PathFollower& behind = on[i]->GetFollower(c.mode - 1);
            ASSERT_NE(ahead.curve.Get(), nullptr);
            const float length = ahead.curve->GetTotalLength();
            float gap = ahead.t - behind.t;
            gap -= std::floor(gap);
            EXPECT_NEAR(gap * length, c.apart, 0.5f) << i;
        }
    }

    // The wait: the smileys leave their curves and fly on, then destroy
    // themselves, and the count comes back to 0 with them.
    std::vector<Math::Point2D> before;
    for (MenuDozeroClass* smiley : face)
        before.push_back(smiley->GetPosition());
    Frame(30);
    ASSERT_EQ(clones().size(), 40u) << "none gone half a second into the wait";
    for (std::size_t i = 0; i < face.size(); ++i) {
        Math::Vector2D velocity;
        EXPECT_TRUE(face[i]->GetVelocity(velocity)) << i;
        EXPECT_GT(std::hypot(velocity.x, velocity.y), 0.0f) << i;
        EXPECT_GT(std::hypot(face[i]->GetPositionX() - before[i].x, face[i]->GetPositionY() - before[i].y), 30.0f)
            << i;
    }
    Frame(40);
    EXPECT_TRUE(clones().empty());
    EXPECT_EQ(smileys(), masters);
    EXPECT_EQ(menu->smileyCount, 0);
    // After the wait the face is drawn again from the first smiley; with
    // the second master gone its spawns still count, so the cycle keeps its
    // timing with fewer smileys.
    Frame(240 - 70);
    EXPECT_EQ(menu->idleWait, 0);
    EXPECT_EQ(smileys(), masters);
    Quillworks::FindObject<MenuDozeroClass>("msmiley2")->SetName(Core::String("gone"));
    Frame();
    EXPECT_EQ(menu->smileyCount, 1);
    frames = 0;
    while (menu->idleWait == 0 && frames < 600) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 15 * 6 + 25 * 11);
    EXPECT_EQ(menu->smileyCount, 40);
    face = clones();
    EXPECT_EQ(std::count_if(face.begin(), face.end(), [](MenuDozeroClass* m) { return m->GetPathMode() == 3; }), 0);
    EXPECT_EQ(std::count_if(face.begin(), face.end(), [](MenuDozeroClass* m) { return m->GetPathMode() == 4; }), 19);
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
