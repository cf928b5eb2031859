#pragma once
#include "game/KELMIR_GameParticleSystem.h"

// One of the four sparks that circle a Math shield at radius 120.
class MathBombPartiClass : public GameParticleSystem {
    KELMIR_PARTICLE_CLASS(MathBombPartiClass)
    int bombId = -1;
    float angle = 0.0f;
};
