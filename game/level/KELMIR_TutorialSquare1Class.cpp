/*
 * Registers TutorialSquare1Class with the game's class and sprite registries.
 */
#include "game/level/KELMIR_TutorialSquare1Class.h"

KELMIR_DEFINE_GAME_CLASS(TutorialSquare1Class)
KELMIR_REGISTER_SPRITE(TutorialSquare1Class);
