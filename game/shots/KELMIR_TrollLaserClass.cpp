/*
 * Troll laser kind: lives 70 frames at speed 100, survives touches, holds nobody.
 */
#include "game/shots/KELMIR_TrollLaserClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_ENEMY_SHOT(TrollLaserClass, "trolllaser", TrollLaser, 70, 100.0f, false, 0)
KELMIR_REGISTER_SPRITE(TrollLaserClass);
