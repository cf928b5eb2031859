#pragma once
#include "game/shots/KELMIR_EnemyProjectile.h"

// The first and second bosses' lasers: they hurt in every frame of contact and fly on.
KELMIR_ENEMY_SHOT(BossLaserClass)
