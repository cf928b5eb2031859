#pragma once
#include "game/KELMIR_GameParticleSystem.h"

// The trail of a homing paint rocket; it goes when the rocket starts to burst.
class HomingPaintRocketPartiClass : public GameParticleSystem {
    KELMIR_PARTICLE_CLASS(HomingPaintRocketPartiClass)
    int rocketId = -1;
};
