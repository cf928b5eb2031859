/*
 * Boss laser kind: lives 70 frames at speed 100, survives touches, holds nobody.
 */
#include "game/shots/KELMIR_BossLaserClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_ENEMY_SHOT(BossLaserClass, "bosslaser", BossLaser, 70, 100.0f, false, 0)
KELMIR_REGISTER_SPRITE(BossLaserClass);
