#pragma once
#include "game/KELMIR_GameParticleSystem.h"

// The second, left-facing half of a dodging figure's after-images (see
// EvadeParti1): it follows the first system while that one is on the left side.
template <class First>
class EvadeParti2 : public GameParticleSystem {
public:
    using GameParticleSystem::GameParticleSystem;

    void OnStart() override { angle = 0.0f; }

    int followedId = -1;
    float angle = 0.0f;

protected:
    void Step() override
    {
        First* first = Quillworks::FindObjectById<First>(followedId);
        if (!first) {
            Destroy();
            return;
        }
        if (!first->leftSide) {
            SetEmissionRate(0.0f, 0.0f);
            return;
        }
        SetPosition(first->GetPosition());
        angle = first->GetRotationAngle();
        SetRotationAngle(angle);
        SetEmissionRate(30.0f, 30.0f);
    }
};
