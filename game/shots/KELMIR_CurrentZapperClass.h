#pragma once
#include "game/shots/KELMIR_EnemyProjectile.h"

// The and-minions' and the troll's zap: hurts, holds the player still 30 frames, used up.
KELMIR_ENEMY_SHOT(CurrentZapperClass)
