/*
 * Points the shared pad logic at player 2 through PlayerName, and inherits every constructor from
 * the base.
 */
#pragma once

#include "game/KELMIR_GameClass.h"
#include "game/level/KELMIR_TutorialSquareClass.h"

// Player 2's tutorial pad.
class TutorialSquare2Class : public TutorialSquareClass {
    KELMIR_GAME_CLASS()
public:
    using TutorialSquareClass::TutorialSquareClass;

protected:
    const char* PlayerName() const override { return "dozero2"; }
};
