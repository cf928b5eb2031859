#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

#include <initializer_list>

// The main level's menu cursor "hudmousecursor": runs the pause menu and,
// once the game is won or lost, the end-of-game menu.
class MenuMouseClass : public Quillworks::Sprite {
public:
    // The yes/no pairs under the restart, return and quit buttons.
    enum Pair { Restart, Return, Quit, PairCount };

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
    bool& Opened(int pair);
    // Opens a pair, closing the others of the menu (`menuPairs`), with the
    // cursor at (x, y).
    void OpenPair(int pair, float x, float y, std::initializer_list<int> menuPairs);
    void ClosePair(int pair, float x, float y);
    // Right pressed: with no pair open and the cursor off every button, the
    // pairs hide and the cursor goes to (x, y).
    void RightOffButtons(std::initializer_list<const char*> buttons, std::initializer_list<int> menuPairs, float x,
                         float y);
};
