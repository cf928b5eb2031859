#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// The main menu's cursor "mousecursor": follows the mouse, steps between
// buttons with the arrow keys, and runs the menu when a button is chosen.
class MainMenuMouseClass : public Quillworks::Sprite {
public:
    MainMenuMouseClass() { ClearFlags(); }
    explicit MainMenuMouseClass(const AnimationList& animations) : Quillworks::Sprite(animations) { ClearFlags(); }
    MainMenuMouseClass(const MainMenuMouseClass& other) : Quillworks::Sprite(other) { ClearFlags(); }
    Core::Object* Clone() const override { return new MainMenuMouseClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MainMenuMouseClass); }
    void OnStart() override { ClearFlags(); }
    void ScriptUpdate(float dt) override;
    void UpdateMenu();

    bool newGameOpen;
    bool playersChosen;
    bool loadOpen;
    bool quitOpen;

private:
    void ClearFlags() { newGameOpen = playersChosen = loadOpen = quitOpen = false; }
    bool StepRuns(int row) const;
    void Choose(int row);
};
