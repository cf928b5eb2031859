#pragma once
#include "game/KELMIR_GameParticleSystem.h"
#include "game/enemies/KELMIR_BurningTarget.h"

// The flame dots on a burning enemy; they go when the burn is over.
class BinaryFlamePartiDotClass : public GameParticleSystem {
    KELMIR_PARTICLE_CLASS(BinaryFlamePartiDotClass)
    void Setup(int enemy, float emissionRate, float offsetX, float offsetY);

    int enemyId = -1;
    float rate = 0.0f;
    Math::Point2D offset = Math::Point2D(0.0f, 0.0f);
};
