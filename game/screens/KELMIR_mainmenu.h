#pragma once

#include "gui/Gui_Button.h"
#include "gui/Gui_Form.h"

#include <string>
#include <vector>

// A main menu made of GUI controls: seven buttons whose clicks choose one or
// two players and the tutorial, then open the character selection. The game
// plays its sprite menu; this form comes into being only when an object of
// its class is read from a file, or when someone adds one to the HUD.
class mainmenu : public GUI::Form {
public:
    mainmenu();

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // Adds each button's click handler once, however often it is called.
    void AttachHandlers();

    void OnNewGameClick(GUI::Control* sender);
    void OnLoadGameClick(GUI::Control* sender);
    void OnQuitClick(GUI::Control* sender);
    void OnOnePlayerClick(GUI::Control* sender);
    void OnTwoPlayersClick(GUI::Control* sender);
    void OnTutorialClick(GUI::Control* sender);
    void OnNoTutorialClick(GUI::Control* sender);

    enum ButtonId { NewGame, LoadGame, Quit, OnePlayer, TwoPlayers, Tutorial, NoTutorial, ButtonCount };
    GUI::Button* GetButton(ButtonId id) const { return buttons[id].Get(); }

    // The skins the form and its buttons are drawn with, the form's first.
    static std::vector<std::string> SkinNames();
    // The form's picture, below the GUI's forms folder.
    static const char* PictureFile() { return "\\mainmenu\\mainmenu.png"; }

private:
    void Enable(ButtonId id, bool enabled);
    void EnableAndShow(ButtonId id, bool on);

    Core::Pointer<GUI::Button> buttons[ButtonCount];
};
