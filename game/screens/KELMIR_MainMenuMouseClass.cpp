/*
 * Drives the main menu from a cursor sprite. Each update the cursor follows the mouse, UpdateMenu
 * walks the rows table, and Settle runs. A row whose button exists and passes StepRuns is
 * highlighted while touched, moves the cursor with its arrow keys, and runs Choose on confirm.
 * newGameOpen, playersChosen, loadOpen and quitOpen record which sub-buttons are open. Choose
 * opens one group and closes the others, Escape closes the innermost open level, and Down away
 * from the top row hides every group.
 */
#include "game/screens/KELMIR_MainMenuMouseClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_LevelChange.h"
#include "game/KELMIR_SaveService.h"

QUILL_REGISTER_CLASS(MainMenuMouseClass, "MainMenuMouseClass")
KELMIR_REGISTER_SPRITE(MainMenuMouseClass);

using namespace MenuCursor;

namespace {

// The order must match the rows table, since each Row value indexes it.
enum Row { NewGame, New1P, New2P, NewTut, NewNoTut, LoadGame, Load1P, Load2P, Quit, Yes, No, FullScreen, Credits,
           RowCount };

// While the row is touched, pressing key puts the cursor at (x, y); key 0 marks an unused slot.
struct Arrow {
    int key;
    float x, y;
};

struct RowSpec {
    const char* button;
    int key;
    Arrow arrows[2];
};

// For example, hovering newgamebutton and pressing Down puts the cursor at (-380, -270), the spot
// Escape uses when it closes the load group.
const RowSpec rows[RowCount] = {
    {"newgamebutton", 1, {{Keys::Down, -380, -270}, {Keys::Up, -380, -330}}},
    {"new1pbutton", 2, {{Keys::Right, -30, -210}, {0, 0, 0}}},
    {"new2pbutton", 3, {{Keys::Left, -180, -210}, {0, 0, 0}}},
    {"newtutbutton", 4, {{Keys::Right, 270, -210}, {0, 0, 0}}},
    {"newnotutbutton", 5, {{Keys::Left, 120, -210}, {0, 0, 0}}},
    {"loadgamebutton", 6, {{Keys::Down, 380, -270}, {Keys::Up, -380, -210}}},
    {"load1pbutton", 7, {{Keys::Right, -30, -270}, {0, 0, 0}}},
    {"load2pbutton", 8, {{Keys::Left, -180, -270}, {0, 0, 0}}},
    {"quitbutton", 9, {{Keys::Down, -380, -210}, {Keys::Up, 380, -330}}},
    {"yesbutton", 10, {{Keys::Right, -30, -330}, {0, 0, 0}}},
    {"nobutton", 11, {{Keys::Left, -180, -330}, {0, 0, 0}}},
    {"fullscreenbutton", 12, {{Keys::Down, 380, -330}, {Keys::Up, -380, -270}}},
    {"creditsbutton", 13, {{Keys::Down, -380, -330}, {Keys::Up, 380, -270}}},
};

// An empty list counts as all existing.
bool AllExist(std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (!Exists(n))
            return false;
    return true;
}

void ShowAll(std::initializer_list<const char*> names, bool visible)
{
    for (const char* n : names)
        Show(n, visible);
}

} // namespace

void MainMenuMouseClass::ScriptUpdate(float dt)
{
    (void)dt;
    FollowMouse(this, true);
    UpdateMenu();
    Settle(this);
}

// Top buttons stop responding once their group is open, and sub-buttons respond only while shown;
// the player-count buttons also stop once a count is chosen.
bool MainMenuMouseClass::StepRuns(int row) const
{
    switch (row) {
    case NewGame:
        return !newGameOpen;
    case New1P:
    case New2P:
        return IsShown(rows[row].button) && !playersChosen;
    case NewTut:
    case NewNoTut:
    case Load1P:
    case Load2P:
    case Yes:
    case No:
        return IsShown(rows[row].button);
    case LoadGame:
        return !loadOpen;
    case Quit:
        return !quitOpen;
    default:
        return true;
    }
}

void MainMenuMouseClass::Choose(int row)
{
    GameRecord* record = Actors::RunningRecord();
    // Frame 2 marks the pressed button; since UpdateMenu skips rows that fail StepRuns, an opened
    // top button keeps this frame while its group stays open.
    SetFrame(FindSprite(rows[row].button), 2);
    switch (row) {
    case NewGame:
        SetPosition(-180, -210);
        newGameOpen = true;
        // Other groups are hidden, and their flags cleared, only when all their buttons exist.
        if (AllExist({"load1pbutton", "load2pbutton", "yesbutton", "nobutton"})) {
            ShowAll({"load1pbutton", "load2pbutton", "yesbutton", "nobutton"}, false);
            loadOpen = quitOpen = false;
        }
        if (AllExist({"new1pbutton", "new2pbutton"}))
            ShowAll({"new1pbutton", "new2pbutton"}, true);
        break;
    case New1P:
    case New2P:
        SetPosition(120, -210);
        playersChosen = true;
        if (record)
            record->twoPlayers = row == New2P;
        if (AllExist({"newtutbutton", "newnotutbutton"}))
            ShowAll({"newtutbutton", "newnotutbutton"}, true);
        break;
    case NewTut:
    case NewNoTut:
        if (record) {
            record->tutorial = row == NewTut;
            // The tutorial flag is set before the progress reset.
            record->ResetProgress();
        }
        LevelChange::GoTo("CharSelect");
        break;
    case LoadGame:
        SetPosition(-180, -270);
        loadOpen = true;
        if (AllExist({"new1pbutton", "new2pbutton", "yesbutton", "nobutton", "newtutbutton", "newnotutbutton"})) {
            ShowAll({"new1pbutton", "new2pbutton", "yesbutton", "nobutton", "newtutbutton", "newnotutbutton"},
                    false);
            newGameOpen = playersChosen = quitOpen = false;
        }
        if (AllExist({"load1pbutton", "load2pbutton"}))
            ShowAll({"load1pbutton", "load2pbutton"}, true);
        break;
    case Load1P:
    case Load2P:
        if (record) {
            if (SaveService* saves = Actors::Saves())
                saves->LoadGame();
            // A loaded game is a new session: difficulty is not saved.
            record->ResetDifficulty();
            // Difficulty and player count are set after LoadGame, so they take precedence over
            // anything loading put in the record.
            record->twoPlayers = row == Load2P;
        }
        LevelChange::GoTo("CharSelect");
        break;
    case Quit:
        SetPosition(-180, -330);
        quitOpen = true;
        if (AllExist({"new1pbutton", "new2pbutton", "load1pbutton", "load2pbutton", "newtutbutton",
                      "newnotutbutton"})) {
            ShowAll({"new1pbutton", "new2pbutton", "load1pbutton", "load2pbutton", "newtutbutton", "newnotutbutton"},
                    false);
            newGameOpen = playersChosen = loadOpen = false;
        }
        if (AllExist({"yesbutton", "nobutton"}))
            ShowAll({"yesbutton", "nobutton"}, true);
        break;
    case Yes:
        Engine::Application::Exit();
        break;
    case No:
        quitOpen = false;
        Show("nobutton", false);
        Show("yesbutton", false);
        break;
    case FullScreen:
        LevelChange::ToggleFullScreen();
        break;
    case Credits:
        // Credits toggles the background's visibility on each choice.
        if (Exists("creditsbg"))
            Show("creditsbg", !IsShown("creditsbg"));
        break;
    default:
        break;
    }
}

void MainMenuMouseClass::UpdateMenu()
{
    for (int row = 0; row < RowCount; ++row) {
        Quillworks::Sprite* button = FindSprite(rows[row].button);
        if (!button || !StepRuns(row))
            continue;
        // A button the cursor is not touching goes back to frame 0.
        if (!Touches(this, rows[row].button)) {
            SetFrame(button, 0);
            continue;
        }
        SetFrame(button, 1);
        PlayKeyed("mmenuselectsound", rows[row].key);
        for (const Arrow& arrow : rows[row].arrows)
            if (arrow.key != 0 && KeyTriggered(arrow.key))
                SetPosition(arrow.x, arrow.y);
        // Choose can change the flags mid-loop, so later rows in the same pass already see the new
        // state.
        if (ChooseTriggered()) {
            PlayKeyed("mmenuvalidatesound", 14);
            Choose(row);
        }
    }
    // One press closes one level, innermost first: the tutorial choice before the player-count
    // buttons, and those before anything else.
    if (KeyTriggered(Keys::Escape)) {
        if (playersChosen) {
            PlayKeyed("mmenubacksound", 14);
            playersChosen = false;
            SetPosition(-180, -210);
            if (AllExist({"newtutbutton", "newnotutbutton"}))
                ShowAll({"newtutbutton", "newnotutbutton"}, false);
        } else if (newGameOpen) {
            PlayKeyed("mmenubacksound", 14);
            newGameOpen = false;
            SetPosition(-380, -210);
            if (AllExist({"new1pbutton", "new2pbutton"}))
                ShowAll({"new1pbutton", "new2pbutton"}, false);
        } else if (loadOpen) {
            PlayKeyed("mmenubacksound", 14);
            loadOpen = false;
            SetPosition(-380, -270);
            if (AllExist({"load1pbutton", "load2pbutton"}))
                ShowAll({"load1pbutton", "load2pbutton"}, false);
        } else if (quitOpen) {
            PlayKeyed("mmenubacksound", 14);
            quitOpen = false;
            SetPosition(-380, -330);
            if (AllExist({"yesbutton", "nobutton"}))
                ShowAll({"yesbutton", "nobutton"}, false);
        }
    }
    // Down pressed away from the top row returns the cursor to (-380, -210); the eight sub-buttons
    // are hidden and ClearFlags runs only when all eight exist.
    if (KeyTriggered(Keys::Down)) {
        const char* top[5] = {"creditsbutton", "newgamebutton", "loadgamebutton", "fullscreenbutton", "quitbutton"};
        bool onTop = false;
        for (const char* name : top)
            onTop = onTop || Touches(this, name);
        if (!onTop) {
            SetPosition(-380, -210);
            PlayKeyed("mmenuselectsound", 14);
            const std::initializer_list<const char*> all = {"new1pbutton", "new2pbutton",  "newtutbutton",
                                                            "newnotutbutton", "load1pbutton", "load2pbutton",
                                                            "yesbutton",   "nobutton"};
            if (AllExist(all)) {
                ShowAll(all, false);
                ClearFlags();
            }
        }
    }
}
