/*
 * Runs the in-level pause menu and the end-of-game menu through one cursor sprite. Each frame
 * ScriptUpdate moves the cursor to the mouse if it moved, picks the menu from the running
 * GameRecord's endScreen flag, steps every button, then settles the cursor. A chosen button either
 * acts at once or opens a yes/no pair; restartOpen, returnOpen and quitOpen record the open pair,
 * and OpenPair keeps at most one open per menu. Arrow keys and Escape move the cursor to fixed
 * positions of neighbouring buttons.
 */
#include "game/screens/KELMIR_MenuMouseClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_LevelChange.h"
#include "game/KELMIR_SaveService.h"

#include <initializer_list>

QUILL_REGISTER_CLASS(MenuMouseClass, "MenuMouseClass")
KELMIR_REGISTER_SPRITE(MenuMouseClass);

using namespace MenuCursor;

namespace {

// Entries from index 11 on are the kill counts and achievement texts, which ShowPauseItems shows
// by index, so the first eleven must stay in place.
const char* const pauseItems[] = {
    "pausemenu",       "resumebutton",       "savebutton",      "returnbutton",      "fullscreenbutton",
    "quitbutton",      "returnyesbutton",    "returnnobutton",  "quityesbutton",     "quitnobutton",
    "hudmousecursor",  "trashkillcount",     "quadkillcount",   "exyourkillcount",   "andkillcount",
    "exyournotkillcount", "andnotkillcount", "trashkillcounttxt", "quadkillcounttxt", "exyourkillcounttxt",
    "andkillcounttxt", "exyournotkillcounttxt", "andnotkillcounttxt", "trashcount",   "quadcount",
    "exyourcount",     "andcount",           "exyournotcount",  "andnotcount",       "displayachievement",
    "achievementtxt",  "nextachievementtxt"};

// Continue and ShowPauseItems change nothing unless all of these and "mouse" exist, so a level
// missing one item never gets a half-shown menu.
bool AllPauseItemsExist()
{
    for (const char* name : pauseItems)
        if (!Exists(name))
            return false;
    return Exists("mouse");
}

// The yes/no pairs that a menu button opens under it; a menu keeps at most
// one open.
struct ConfirmPair {
    const char* button;
    const char* yes;
    const char* no;
};
// Indexed by the Pair enum, so rows stay in Restart, Return, Quit order.
const ConfirmPair confirmPairs[MenuMouseClass::PairCount] = {
    {"restartbutton", "restartyesbutton", "restartnobutton"},
    {"returnbutton", "returnyesbutton", "returnnobutton"},
    {"quitbutton", "quityesbutton", "quitnobutton"},
};

// Acts only when both buttons exist, so a pair is never half shown.
void ShowPair(int pair, bool visible)
{
    const ConfirmPair& p = confirmPairs[pair];
    if (Exists(p.yes) && Exists(p.no)) {
        Show(p.yes, visible);
        Show(p.no, visible);
    }
}

struct Arrow {
    int key;
    float x, y;
};

// A button step: frame 1 and the select sound while touched and shown, the
// row's arrow keys, and true when chosen (after the validate sound).
bool Step(Quillworks::GameObject* cursor, const char* name, int selectKey, int validateKey,
          std::initializer_list<Arrow> arrows)
{
    Quillworks::Sprite* button = FindSprite(name);
    if (!button)
        return false;
    // A hidden button can't be chosen even under the cursor.
    if (!Touches(cursor, name) || !button->GetVisible()) {
        SetFrame(button, 0);
        return false;
    }
    SetFrame(button, 1);
    PlayKeyed("mmenuselectsound", selectKey);
    // Arrow jumps come before the choose test, so one frame can move the cursor and still choose
    // the button it was on.
    for (const Arrow& a : arrows)
        if (KeyTriggered(a.key))
            cursor->SetPosition(a.x, a.y);
    if (!ChooseTriggered())
        return false;
    PlayKeyed("mmenuvalidatesound", validateKey);
    return true;
}

// Clears tutorial and pause so the record leaves the level unpaused and out of the tutorial.
void ReturnToMenu(GameRecord& record)
{
    record.tutorial = false;
    record.paused = false;
    LevelChange::GoTo("Menu");
}

void QuitGame(GameRecord& record)
{
    record.tutorial = false;
    if (SaveService* saves = Actors::Saves())
        saves->SaveAndQuit();
}

// The pairs each menu owns: OpenPair closes the others in the list, and RightOffButtons checks
// only these.
const std::initializer_list<int> pauseMenuPairs = {MenuMouseClass::Return, MenuMouseClass::Quit};
const std::initializer_list<int> endMenuPairs = {MenuMouseClass::Restart, MenuMouseClass::Return,
                                                 MenuMouseClass::Quit};

} // namespace

bool& MenuMouseClass::Opened(int pair)
{
    return pair == Restart ? restartOpen : pair == Return ? returnOpen : quitOpen;
}

void MenuMouseClass::OpenPair(int pair, float x, float y, std::initializer_list<int> menuPairs)
{
    // Frame 2 marks the button whose pair is open; callers skip stepping that button while its
    // flag is set, since Step would reset the frame to 0 or 1. The cursor then jumps onto the yes
    // button.
    SetFrame(FindSprite(confirmPairs[pair].button), 2);
    SetPosition(x, y);
    for (int other : menuPairs)
        if (other != pair) {
            Opened(other) = false;
            ShowPair(other, false);
        }
    Opened(pair) = true;
    ShowPair(pair, true);
}

void MenuMouseClass::ClosePair(int pair, float x, float y)
{
    Opened(pair) = false;
    ShowPair(pair, false);
    SetPosition(x, y);
}

void MenuMouseClass::RightOffButtons(std::initializer_list<const char*> buttons, std::initializer_list<int> menuPairs,
                                     float x, float y)
{
    // Right with the cursor on nothing returns it to the row's first button (resume, or restart on
    // the end menu); with a pair open it stays put.
    for (int pair : menuPairs)
        if (Opened(pair))
            return;
    // Touches reads the last collision pass, so a cursor that an arrow step moved this frame still
    // counts as on its button and keeps its jump.
    for (const char* name : buttons)
        if (Touches(this, name))
            return;
    for (int pair : menuPairs)
        ShowPair(pair, false);
    SetPosition(x, y);
}

void MenuMouseClass::ScriptUpdate(float dt)
{
    (void)dt;
    // Only a moved mouse repositions the cursor; otherwise each frame would undo the arrow-key
    // jumps.
    FollowMouse(this, true);
    GameRecord* record = Actors::RunningRecord();
    if (record && record->endScreen)
        UpdateEndMenu();
    else
        UpdatePauseMenu();
    Settle(this);
}

void MenuMouseClass::Continue()
{
    GameRecord* record = Actors::RunningRecord();
    if (!AllPauseItemsExist())
        return;
    for (const char* name : pauseItems)
        Show(name, false);
    // "mouse", which ShowPauseItems hid, returns only in a two-player game.
    if (record && record->twoPlayers)
        Show("mouse", true);
}

void MenuMouseClass::ShowPauseItems()
{
    if (!AllPauseItemsExist())
        return;
    for (const char* name : {"pausemenu", "resumebutton", "savebutton", "returnbutton", "fullscreenbutton",
                             "quitbutton", "hudmousecursor"})
        Show(name, true);
    Show("mouse", false);
    // The yes/no pairs stay hidden until a button opens them.
    for (int i = 11; i < int(sizeof(pauseItems) / sizeof(pauseItems[0])); ++i)
        Show(pauseItems[i], true);
}

void MenuMouseClass::UpdatePauseMenu()
{
    GameRecord* record = Actors::RunningRecord();
    if (!record)
        return;
    // The pause buttons are stepped even while unpaused; hidden ones never pass Step.
    if (Step(this, "resumebutton", 1, 2, {{Keys::Right, -171, -187}})) {
        returnOpen = quitOpen = false;
        record->paused = false;
        Continue();
    }
    if (Step(this, "savebutton", 3, 4, {{Keys::Right, -21, -181}, {Keys::Left, -322, -188}}))
        if (SaveService* saves = Actors::Saves())
            saves->SaveGame();
    if (!returnOpen && Step(this, "returnbutton", 5, 6, {{Keys::Right, 129, -191}, {Keys::Left, -171, -187}}))
        OpenPair(Return, -61, -257, pauseMenuPairs);
    if (Step(this, "returnyesbutton", 7, 8, {{Keys::Right, -1, -249}}))
        ReturnToMenu(*record);
    // No closes the pair and puts the cursor back on the return button.
    if (Step(this, "returnnobutton", 9, 10, {{Keys::Left, -61, -257}}))
        ClosePair(Return, -21, -181);
    if (Step(this, "fullscreenbutton", 11, 12, {{Keys::Right, 308, -188}, {Keys::Left, -21, -181}}))
        LevelChange::ToggleFullScreen();
    if (!quitOpen && Step(this, "quitbutton", 13, 14, {{Keys::Left, 129, -191}}))
        OpenPair(Quit, 257, -257, pauseMenuPairs);
    if (Step(this, "quityesbutton", 15, 16, {{Keys::Right, 317, -249}}))
        QuitGame(*record);
    if (Step(this, "quitnobutton", 17, 18, {{Keys::Left, 257, -257}}))
        ClosePair(Quit, 308, -188);
    // Escape first pauses; when paused it closes the open pair with the back sound, and resumes
    // only with none open.
    if (KeyTriggered(Keys::Escape)) {
        if (!record->paused) {
            record->paused = true;
            ShowPauseItems();
        } else if (returnOpen) {
            PlayKeyed("mmenubacksound", 19);
            ClosePair(Return, -21, -181);
        } else if (quitOpen) {
            PlayKeyed("mmenubacksound", 20);
            ClosePair(Quit, 308, -188);
        } else {
            record->paused = false;
            Continue();
        }
    }
    if (KeyTriggered(Keys::Right))
        RightOffButtons({"resumebutton", "savebutton", "returnbutton", "fullscreenbutton", "quitbutton"},
                        pauseMenuPairs, -322, -188);
}

void MenuMouseClass::UpdateEndMenu()
{
    GameRecord* record = Actors::RunningRecord();
    if (!record)
        return;
    // Every end-menu sound uses key 2; Escape here only closes an open pair and never leaves the
    // menu.
    if (!restartOpen && Step(this, "restartbutton", 2, 2, {{Keys::Right, -21, -181}}))
        OpenPair(Restart, -316, -257, endMenuPairs);
    if (Step(this, "restartyesbutton", 2, 2, {{Keys::Right, -251, -249}})) {
        record->paused = false;
        record->endScreen = false;
        LevelChange::Restart();
    }
    if (Step(this, "restartnobutton", 2, 2, {{Keys::Left, -316, -257}}))
        ClosePair(Restart, -278, -189);
    if (!returnOpen && Step(this, "returnbutton", 2, 2, {{Keys::Right, 308, -190}, {Keys::Left, -278, -189}}))
        OpenPair(Return, -61, -257, endMenuPairs);
    if (Step(this, "returnyesbutton", 2, 2, {{Keys::Right, -1, -249}}))
        ReturnToMenu(*record);
    if (Step(this, "returnnobutton", 2, 2, {{Keys::Left, -61, -257}}))
        ClosePair(Return, -21, -181);
    if (!quitOpen && Step(this, "quitbutton", 2, 2, {{Keys::Left, -21, -181}}))
        OpenPair(Quit, 257, -257, endMenuPairs);
    if (Step(this, "quityesbutton", 2, 2, {{Keys::Right, 317, -249}}))
        QuitGame(*record);
    if (Step(this, "quitnobutton", 2, 2, {{Keys::Left, 257, -257}}))
        ClosePair(Quit, 308, -188);
    if (KeyTriggered(Keys::Right))
        RightOffButtons({"restartbutton", "returnbutton", "quitbutton"}, endMenuPairs, -278, -189);
    if (KeyTriggered(Keys::Escape)) {
        if (restartOpen) {
            PlayKeyed("mmenubacksound", 2);
            ClosePair(Restart, -278, -189);
        } else if (returnOpen) {
            PlayKeyed("mmenubacksound", 2);
            ClosePair(Return, -21, -181);
        } else if (quitOpen) {
            PlayKeyed("mmenubacksound", 2);
            ClosePair(Quit, 308, -190);
        }
    }
}
