#include "game/screens/KELMIR_MenuMouseClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_Keys.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_GameServices.h"

#include <initializer_list>

QUILL_REGISTER_CLASS(MenuMouseClass, "MenuMouseClass")
KELMIR_REGISTER_SPRITE(MenuMouseClass);

using namespace MenuCursor;

namespace {

const char* const pauseItems[] = {
    "pausemenu",       "resumebutton",       "savebutton",      "returnbutton",      "fullscreenbutton",
    "quitbutton",      "returnyesbutton",    "returnnobutton",  "quityesbutton",     "quitnobutton",
    "hudmousecursor",  "trashkillcount",     "quadkillcount",   "exyourkillcount",   "andkillcount",
    "exyournotkillcount", "andnotkillcount", "trashkillcounttxt", "quadkillcounttxt", "exyourkillcounttxt",
    "andkillcounttxt", "exyournotkillcounttxt", "andnotkillcounttxt", "trashcount",   "quadcount",
    "exyourcount",     "andcount",           "exyournotcount",  "andnotcount",       "displayachievement",
    "achievementtxt",  "nextachievementtxt"};

bool AllPauseItemsExist()
{
    for (const char* name : pauseItems)
        if (!Exists(name))
            return false;
    return Exists("mouse");
}

bool Both(const char* a, const char* b)
{
    return Exists(a) && Exists(b);
}

void ShowPair(const char* a, const char* b, bool visible)
{
    if (Both(a, b)) {
        Show(a, visible);
        Show(b, visible);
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
    if (!Touches(cursor, name) || !button->GetVisible()) {
        SetFrame(button, 0);
        return false;
    }
    SetFrame(button, 1);
    PlayKeyed("mmenuselectsound", selectKey);
    for (const Arrow& a : arrows)
        if (KeyTriggered(a.key))
            cursor->SetPosition(a.x, a.y);
    if (!ChooseTriggered())
        return false;
    PlayKeyed("mmenuvalidatesound", validateKey);
    return true;
}

void GoTo(const char* level)
{
    if (GameServices* game = GetGameServices())
        game->GoToLevel(Core::String(level));
}

} // namespace

void MenuMouseClass::ScriptUpdate(float dt)
{
    (void)dt;
    FollowMouse(this, true);
    GameServices* game = GetGameServices();
    if (game && game->endScreen)
        UpdateEndMenu();
    else
        UpdatePauseMenu();
    Settle(this);
}

void MenuMouseClass::Continue()
{
    GameServices* game = GetGameServices();
    if (!AllPauseItemsExist())
        return;
    for (const char* name : pauseItems)
        Show(name, false);
    if (game && game->twoPlayers)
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
    for (int i = 11; i < int(sizeof(pauseItems) / sizeof(pauseItems[0])); ++i)
        Show(pauseItems[i], true);
}

void MenuMouseClass::UpdatePauseMenu()
{
    GameServices* game = GetGameServices();
    if (!game)
        return;
    if (Step(this, "resumebutton", 1, 2, {{Keys::Right, -171, -187}})) {
        returnOpen = quitOpen = false;
        game->paused = false;
        Continue();
    }
    if (Step(this, "savebutton", 3, 4, {{Keys::Right, -21, -181}, {Keys::Left, -322, -188}}))
        game->SaveGame();
    if (!returnOpen && Step(this, "returnbutton", 5, 6, {{Keys::Right, 129, -191}, {Keys::Left, -171, -187}})) {
        SetFrame(FindSprite("returnbutton"), 2);
        returnOpen = true;
        SetPosition(-61, -257);
        quitOpen = false;
        ShowPair("quityesbutton", "quitnobutton", false);
        ShowPair("returnyesbutton", "returnnobutton", true);
    }
    if (Step(this, "returnyesbutton", 7, 8, {{Keys::Right, -1, -249}})) {
        game->tutorial = false;
        game->paused = false;
        GoTo("Menu");
    }
    if (Step(this, "returnnobutton", 9, 10, {{Keys::Left, -61, -257}})) {
        returnOpen = false;
        Show("returnyesbutton", false);
        Show("returnnobutton", false);
        SetPosition(-21, -181);
    }
    if (Step(this, "fullscreenbutton", 11, 12, {{Keys::Right, 308, -188}, {Keys::Left, -21, -181}}))
        game->ToggleFullScreen(!game->IsFullScreen());
    if (!quitOpen && Step(this, "quitbutton", 13, 14, {{Keys::Left, 129, -191}})) {
        SetFrame(FindSprite("quitbutton"), 2);
        quitOpen = true;
        SetPosition(257, -257);
        returnOpen = false;
        ShowPair("returnyesbutton", "returnnobutton", false);
        ShowPair("quityesbutton", "quitnobutton", true);
    }
    if (Step(this, "quityesbutton", 15, 16, {{Keys::Right, 317, -249}})) {
        game->tutorial = false;
        game->SaveGame();
        Engine::Application::Exit();
    }
    if (Step(this, "quitnobutton", 17, 18, {{Keys::Left, 257, -257}})) {
        quitOpen = false;
        Show("quityesbutton", false);
        Show("quitnobutton", false);
        SetPosition(308, -188);
    }
    if (KeyTriggered(Keys::Escape)) {
        if (!game->paused) {
            game->paused = true;
            ShowPauseItems();
        } else if (returnOpen) {
            PlayKeyed("mmenubacksound", 19);
            SetPosition(-21, -181);
            returnOpen = false;
            ShowPair("returnyesbutton", "returnnobutton", false);
        } else if (quitOpen) {
            PlayKeyed("mmenubacksound", 20);
            SetPosition(308, -188);
            quitOpen = false;
            ShowPair("quityesbutton", "quitnobutton", false);
        } else {
            game->paused = false;
            Continue();
        }
    }
    if (KeyTriggered(Keys::Right) && !returnOpen && !quitOpen) {
        bool onButton = false;
        for (const char* name : {"resumebutton", "savebutton", "returnbutton", "fullscreenbutton", "quitbutton"})
            onButton = onButton || Touches(this, name);
        if (!onButton) {
            returnOpen = quitOpen = false;
            if (Exists("returnyesbutton") && Exists("returnnobutton") && Exists("quityesbutton") &&
                Exists("quitnobutton")) {
                ShowPair("returnyesbutton", "returnnobutton", false);
                ShowPair("quityesbutton", "quitnobutton", false);
            }
            SetPosition(-322, -188);
        }
    }
}

void MenuMouseClass::UpdateEndMenu()
{
    GameServices* game = GetGameServices();
    if (!game)
        return;
    const bool allConfirms = Exists("restartyesbutton") && Exists("restartnobutton") && Exists("returnyesbutton") &&
                             Exists("returnnobutton") && Exists("quityesbutton") && Exists("quitnobutton");
    if (!restartOpen && Step(this, "restartbutton", 2, 2, {{Keys::Right, -21, -181}})) {
        SetFrame(FindSprite("restartbutton"), 2);
        SetPosition(-316, -257);
        restartOpen = true;
        returnOpen = quitOpen = false;
        ShowPair("restartyesbutton", "restartnobutton", true);
        if (Both("returnyesbutton", "returnnobutton") && Both("quityesbutton", "quitnobutton")) {
            ShowPair("returnyesbutton", "returnnobutton", false);
            ShowPair("quityesbutton", "quitnobutton", false);
        }
    }
    if (Step(this, "restartyesbutton", 2, 2, {{Keys::Right, -251, -249}})) {
        game->paused = false;
        game->endScreen = false;
        game->RestartLevel();
    }
    if (Step(this, "restartnobutton", 2, 2, {{Keys::Left, -316, -257}})) {
        restartOpen = false;
        Show("restartyesbutton", false);
        Show("restartnobutton", false);
        SetPosition(-278, -189);
    }
    if (!returnOpen && Step(this, "returnbutton", 2, 2, {{Keys::Right, 308, -190}, {Keys::Left, -278, -189}})) {
        SetFrame(FindSprite("returnbutton"), 2);
        returnOpen = true;
        restartOpen = quitOpen = false;
        SetPosition(-61, -257);
        ShowPair("returnyesbutton", "returnnobutton", true);
        if (Both("restartyesbutton", "restartnobutton") && Both("quityesbutton", "quitnobutton")) {
            ShowPair("restartyesbutton", "restartnobutton", false);
            ShowPair("quityesbutton", "quitnobutton", false);
        }
    }
    if (Step(this, "returnyesbutton", 2, 2, {{Keys::Right, -1, -249}})) {
        game->tutorial = false;
        game->paused = false;
        GoTo("Menu");
    }
    if (Step(this, "returnnobutton", 2, 2, {{Keys::Left, -61, -257}})) {
        returnOpen = false;
        ShowPair("returnyesbutton", "returnnobutton", false);
        SetPosition(-21, -181);
    }
    if (!quitOpen && Step(this, "quitbutton", 2, 2, {{Keys::Left, -21, -181}})) {
        SetFrame(FindSprite("quitbutton"), 2);
        quitOpen = true;
        restartOpen = returnOpen = false;
        SetPosition(257, -257);
        ShowPair("quityesbutton", "quitnobutton", true);
        if (Both("restartyesbutton", "restartnobutton") && Both("returnyesbutton", "returnnobutton")) {
            ShowPair("restartyesbutton", "restartnobutton", false);
            ShowPair("returnyesbutton", "returnnobutton", false);
        }
    }
    if (Step(this, "quityesbutton", 2, 2, {{Keys::Right, 317, -249}})) {
        game->tutorial = false;
        game->SaveGame();
        Engine::Application::Exit();
    }
    if (Step(this, "quitnobutton", 2, 2, {{Keys::Left, 257, -257}})) {
        quitOpen = false;
        ShowPair("quityesbutton", "quitnobutton", false);
        SetPosition(308, -188);
    }
    if (KeyTriggered(Keys::Right) && !restartOpen && !returnOpen && !quitOpen) {
        bool onButton = false;
        for (const char* name : {"restartbutton", "returnbutton", "quitbutton"})
            onButton = onButton || Touches(this, name);
        if (!onButton) {
            if (allConfirms) {
                ShowPair("restartyesbutton", "restartnobutton", false);
                ShowPair("returnyesbutton", "returnnobutton", false);
                ShowPair("quityesbutton", "quitnobutton", false);
            }
            SetPosition(-278, -189);
        }
    }
    if (KeyTriggered(Keys::Escape)) {
        if (restartOpen) {
            restartOpen = false;
            PlayKeyed("mmenubacksound", 2);
            ShowPair("restartyesbutton", "restartnobutton", false);
            SetPosition(-278, -189);
        } else if (returnOpen) {
            returnOpen = false;
            PlayKeyed("mmenubacksound", 2);
            ShowPair("returnyesbutton", "returnnobutton", false);
            SetPosition(-21, -181);
        } else if (quitOpen) {
            quitOpen = false;
            PlayKeyed("mmenubacksound", 2);
            ShowPair("quityesbutton", "quitnobutton", false);
            SetPosition(308, -190);
        }
    }
}
