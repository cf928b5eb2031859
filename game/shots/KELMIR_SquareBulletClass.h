#pragma once
#include "game/shots/KELMIR_EnemyProjectile.h"

// The quadripectoral's bullet: used up on the first player it touches.
KELMIR_ENEMY_SHOT(SquareBulletClass)
