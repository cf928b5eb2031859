#pragma once
#include "game/KELMIR_GameParticleSystem.h"

// The spray where a binary flame hits; each aim gives one frame of emission
// and the system goes 61 frames after its last burst.
class BinaryFlamePartiHitClass : public GameParticleSystem {
    KELMIR_PARTICLE_CLASS(BinaryFlamePartiHitClass)
    void Aim(const Math::Point2D& position, float angle, int target);

    float rateMin = 0.0f;
    int life = -1;
    int targetId = -1;
    float rateMax = 0.0f;
    int burstFrames = 0;
};
