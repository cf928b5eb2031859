/*
 * Builds a form of seven buttons that step through a new-game choice: New Game reveals the one-
 * and two-player buttons, a player count reveals the tutorial buttons, and a tutorial choice is
 * written to the running record before the level changes to "CharSelect". The buttons live among
 * the form's children and again in the buttons array, indexed by ButtonId, which the handlers
 * reach through Enable and EnableAndShow. A built form fills that array in its constructor, a
 * loaded one in Load by matching skins, and both then call AttachHandlers.
 */
#include "game/screens/KELMIR_mainmenu.h"

#include "app/App_Application.h"
#include "core/Core_ClassRegistry.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Paths.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_LevelChange.h"

QUILL_REGISTER_CLASS(mainmenu, "mainmenu")

namespace {

// Layout and skin of one button; `on` sets both visibility and enabled state at construction.
// kButtons must stay in ButtonId order, since the same index picks the slot in buttons and the
// handler in AttachHandlers.
struct ButtonSpec {
    const char* skin;
    float x, y, width, height;
    bool on;
};

// Each button's skin names it: a loaded form finds its buttons by their skins.
const ButtonSpec kButtons[mainmenu::ButtonCount] = {
    {"newgamebutton0", 0, 120, 200, 60, true},   {"loadgamebutton0", 0, 60, 200, 60, true},
    {"quitbutton", 0, 0, 200, 60, true},         {"1playerbutton0", 200, 120, 150, 60, false},
    {"2playerbutton0", 350, 120, 150, 60, false}, {"tutbutton0", 500, 120, 150, 60, false},
    {"notutbutton0", 650, 120, 150, 60, false},
};

const char* const kFormSkin = "DefaultFormSkin0";

const Math::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

void OpenCharacterSelection()
{
    LevelChange::GoTo("CharSelect");
}

} // namespace

// While the HUD reports it is loading, the constructor sets nothing and leaves every slot empty,
// so only Load can fill them; with no HUD at all the form is built as usual.
mainmenu::mainmenu()
{
    GUI::HUD* hud = GUI::HUD::Instance();
    if (hud && hud->IsLoading())
        return;
    SetPosition(Math::Point2D(0.0f, 0.0f));
    SetControlSize(816.0f, 220.0f);
    SetSkin(kFormSkin);
    SetText("MyForm");
    SetFont("DefaultFont");
    SetName("");
    SetCloseButtonVisible(false);
    SetModulationColor(Math::Color::FromBytes(2, 106, 254, 255));
    SetTextModulationColor(kWhite);
    SetInactiveModulationColor(Math::Color::FromBytes(129, 169, 232, 255));
    SetPicture(GUI::GetFormsDirectory() + PictureFile());
    SetShowOnlyControls(true);
    SetCaptionHeight(32.0f);
    SetBottomBorderHeight(8.0f);
    SetLeftBorderWidth(8.0f);
    SetRightBorderWidth(8.0f);

    for (int i = 0; i < ButtonCount; ++i) {
        const ButtonSpec& spec = kButtons[i];
        Core::Pointer<GUI::Button> button(new GUI::Button());
        button->SetPosition(Math::Point2D(spec.x, spec.y));
        button->SetControlSize(spec.width, spec.height);
        button->SetSkin(spec.skin);
        button->SetVisible(spec.on);
        button->SetEnabled(spec.on);
        button->SetName("");
        button->SetOpacity(1.0f);
        button->SetModulationColor(kWhite);
        button->SetText("");
        button->SetFont("DefaultFont");
        button->SetTextModulationColor(kWhite);
        // The form keeps the button as a child, which Load later searches by skin; buttons[i] is
        // the handle the handlers enable and show.
        AddControl(Core::Pointer<GUI::Control>(button.Get()));
        buttons[i] = button;
    }
    SetVisible(true);
    SetEnabled(true);
    SetOpacity(1.0f);
    AttachHandlers();
}

void mainmenu::AttachHandlers()
{
    // One empty slot attaches nothing at all, so a partly filled array gets no click handlers.
    for (const Core::Pointer<GUI::Button>& button : buttons)
        if (!button)
            return;
    typedef void (mainmenu::*Handler)(GUI::Control*);
    // Same order as ButtonId and kButtons: handlers[i] answers buttons[i].
    const Handler handlers[ButtonCount] = {&mainmenu::OnNewGameClick,    &mainmenu::OnLoadGameClick,
                                           &mainmenu::OnQuitClick,       &mainmenu::OnOnePlayerClick,
                                           &mainmenu::OnTwoPlayersClick, &mainmenu::OnTutorialClick,
                                           &mainmenu::OnNoTutorialClick};
    for (int i = 0; i < ButtonCount; ++i)
        AddHandler(buttons[i]->onClick, this, handlers[i]);
}

void mainmenu::Save(Core::File* file) { GUI::Form::Save(file); }

void mainmenu::Load(Core::File* file)
{
    GUI::Form::Load(file);
    // Old handles are dropped first, so a failed match below leaves every slot empty and Enable
    // calls do nothing.
    for (Core::Pointer<GUI::Button>& button : buttons)
        button.Reset();
    // The references are not saved: take back the buttons that carry our skins,
    // all seven or none.
    Core::Pointer<GUI::Button> found[ButtonCount];
    for (const Core::Pointer<GUI::Control>& child : GetChildren()) {
        GUI::Button* button = dynamic_cast<GUI::Button*>(child.Get());
        if (!button)
            continue;
        // Each skin claims only the first matching button; later buttons with the same skin are
        // ignored.
        for (int i = 0; i < ButtonCount; ++i)
            if (!found[i] && button->GetSkin().compare(kButtons[i].skin) == 0)
                found[i] = button;
    }
    // If any skin found no button, all slots stay empty and no handlers are attached.
    for (const Core::Pointer<GUI::Button>& button : found)
        if (!button)
            return;
    for (int i = 0; i < ButtonCount; ++i)
        buttons[i] = found[i];
    AttachHandlers();
}

// `id` must lie below ButtonCount; an empty slot is skipped silently.
void mainmenu::Enable(ButtonId id, bool enabled)
{
    if (buttons[id])
        buttons[id]->SetEnabled(enabled);
}

void mainmenu::EnableAndShow(ButtonId id, bool on)
{
    if (buttons[id]) {
        buttons[id]->SetEnabled(on);
        buttons[id]->SetVisible(on);
    }
}

void mainmenu::OnNewGameClick(GUI::Control*)
{
    Enable(NewGame, false);
    Enable(LoadGame, true);
    Enable(Quit, true);
    EnableAndShow(OnePlayer, true);
    EnableAndShow(TwoPlayers, true);
}

// Only toggles buttons: hides the player and tutorial rows and makes New Game clickable again.
void mainmenu::OnLoadGameClick(GUI::Control*)
{
    Enable(LoadGame, false);
    Enable(NewGame, true);
    Enable(Quit, true);
    EnableAndShow(OnePlayer, false);
    EnableAndShow(TwoPlayers, false);
    EnableAndShow(Tutorial, false);
    EnableAndShow(NoTutorial, false);
}

// Eight names: the form skin, then each button skin in kButtons order.
std::vector<std::string> mainmenu::SkinNames()
{
    std::vector<std::string> names = {kFormSkin};
    for (const ButtonSpec& spec : kButtons)
        names.push_back(spec.skin);
    return names;
}

void mainmenu::OnQuitClick(GUI::Control*) { Engine::Application::Exit(); }

void mainmenu::OnOnePlayerClick(GUI::Control*)
{
    // The choice reaches the record only when one is running; the buttons change either way.
    if (GameRecord* record = Actors::RunningRecord())
        record->twoPlayers = false;
    Enable(OnePlayer, false);
    Enable(TwoPlayers, true);
    EnableAndShow(Tutorial, true);
    EnableAndShow(NoTutorial, true);
}

void mainmenu::OnTwoPlayersClick(GUI::Control*)
{
    if (GameRecord* record = Actors::RunningRecord())
        record->twoPlayers = true;
    Enable(TwoPlayers, false);
    Enable(OnePlayer, true);
    EnableAndShow(Tutorial, true);
    EnableAndShow(NoTutorial, true);
}

void mainmenu::OnTutorialClick(GUI::Control*)
{
    if (GameRecord* record = Actors::RunningRecord())
        record->tutorial = true;
    Enable(Tutorial, false);
    Enable(NoTutorial, true);
    OpenCharacterSelection();
}

void mainmenu::OnNoTutorialClick(GUI::Control*)
{
    if (GameRecord* record = Actors::RunningRecord())
        record->tutorial = false;
    Enable(Tutorial, true);
    Enable(NoTutorial, false);
    OpenCharacterSelection();
}
