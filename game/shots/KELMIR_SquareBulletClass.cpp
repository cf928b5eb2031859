/*
 * Square bullet kind: lives 70 frames at speed 25, used up on touch, holds nobody.
 */
#include "game/shots/KELMIR_SquareBulletClass.h"

#include "game/KELMIR_ContentClasses.h"

KELMIR_DEFINE_ENEMY_SHOT(SquareBulletClass, "squarebullet", SquareBullet, 70, 25.0f, true, 0)
KELMIR_REGISTER_SPRITE(SquareBulletClass);
