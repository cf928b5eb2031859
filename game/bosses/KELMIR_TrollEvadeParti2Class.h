/*
 * Declares the troll's second after-image class, which reuses EvadeParti2's constructors over
 * TrollEvadeParti1Class and claims objects whose name Actors::Is matches to trollevadeparti2.
 */
#pragma once
#include "game/bosses/KELMIR_TrollEvadeParti1Class.h"
#include "game/enemies/KELMIR_EvadeParti2.h"

// The left-facing after-images of the dodging troll.
class TrollEvadeParti2Class : public EvadeParti2<TrollEvadeParti1Class> {
    KELMIR_GAME_CLASS()
public:
    using EvadeParti2::EvadeParti2;
    TrollEvadeParti2Class(const TrollEvadeParti2Class& other);

protected:
    bool IsWorkingName() const override { return Actors::Is(GetName(), "trollevadeparti2"); }
};
