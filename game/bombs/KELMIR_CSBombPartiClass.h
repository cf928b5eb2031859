#pragma once
#include "game/KELMIR_GameParticleSystem.h"

// The glow of a player whose speed a CS field has raised (two per player).
class CSBombPartiClass : public GameParticleSystem {
    KELMIR_PARTICLE_CLASS(CSBombPartiClass)
    float rateMin = 0.0f;
    int ownerId = -1;
    float rateMax = 0.0f;
};
