/*
 * Zap kind: lives 100 frames at speed 20, used up on touch, holds players 30 frames.
 */
#include "game/shots/KELMIR_CurrentZapperClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_ENEMY_SHOT(CurrentZapperClass, "current", CurrentZap, 100, 20.0f, true, 30)
KELMIR_REGISTER_SPRITE(CurrentZapperClass);
