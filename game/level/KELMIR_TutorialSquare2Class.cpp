/*
 * Registers TutorialSquare2Class with the game's class and sprite registries.
 */
#include "game/level/KELMIR_TutorialSquare2Class.h"

KELMIR_DEFINE_GAME_CLASS(TutorialSquare2Class)
KELMIR_REGISTER_SPRITE(TutorialSquare2Class);
