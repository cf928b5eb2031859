#pragma once
#include "game/KELMIR_GameParticleSystem.h"
#include "game/enemies/KELMIR_DodgingFigure.h"

// The after-images of a dodging figure come in pairs: the first system shows
// it facing right and follows the figure; the second shows it facing left
// (a mirrored texture) and follows the first.
class EvadeParti1 : public GameParticleSystem {
public:
    using GameParticleSystem::GameParticleSystem;

    void OnStart() override
    {
        leftSide = false;
        facing = 0.0f;
    }

    int followedId = -1;
    bool leftSide = false;
    float facing = 0.0f;

protected:
    void Step() override
    {
        Quillworks::GameObject* figure = Quillworks::FindObjectById<Quillworks::GameObject>(followedId);
        const auto* dodging = dynamic_cast<const DodgingFigure*>(figure);
        if (!dodging) {
            Destroy();
            return;
        }
        if (Actors::Is(figure->GetName(), "dead") || !dodging->IsDodging()) {
            leftSide = false;
            SetEmissionRate(0.0f, 0.0f);
            return;
        }
        SetPosition(figure->GetPosition());
        facing = figure->GetRotationAngle();
        if (facing <= 90.0f || facing > 270.0f) {
            SetRotationAngle(facing);
            leftSide = false;
            SetEmissionRate(30.0f, 30.0f);
        } else {
            leftSide = true;
        }
    }
};
