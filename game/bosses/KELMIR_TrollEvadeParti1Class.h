#pragma once
#include "game/bosses/KELMIR_TrollClass.h"
#include "game/enemies/KELMIR_EvadeParticles.h"

bool IsTrollDodging(const TrollClass& figure);

// The right-facing after-images of the dodging troll.
class TrollEvadeParti1Class : public EvadeParti1<TrollClass, &IsTrollDodging> {
    KELMIR_GAME_CLASS()
public:
    using EvadeParti1::EvadeParti1;
    TrollEvadeParti1Class(const TrollEvadeParti1Class& other);

protected:
    bool IsWorkingName() const override { return Actors::Is(GetName(), "trollevadeparti1"); }
};
