#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// The main level's menu cursor "hudmousecursor": runs the pause menu and,
// once the game is won or lost, the end-of-game menu.
class MenuMouseClass : public Quillworks::Sprite {
public:
    MenuMouseClass() { ClearFlags(); }
    explicit MenuMouseClass(const AnimationList& animations) : Quillworks::Sprite(animations) { ClearFlags(); }
    MenuMouseClass(const MenuMouseClass& other) : Quillworks::Sprite(other) { ClearFlags(); }
    Core::Object* Clone() const override { return new MenuMouseClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MenuMouseClass); }
    void OnStart() override { ClearFlags(); }
    void ScriptUpdate(float dt) override;
    void UpdatePauseMenu();
    void UpdateEndMenu();

    bool returnOpen;
    bool quitOpen;
    bool restartOpen;

private:
    void ClearFlags() { returnOpen = quitOpen = restartOpen = false; }
    // Hides every pause item; in a two-player game shows "mouse" again.
    void Continue();
    void ShowPauseItems();
};
