/*
 * Declares the troll's first after-image particle class, which counts as working only while its
 * name is "trollevadeparti1".
 */
#pragma once
#include "game/enemies/KELMIR_EvadeParti1.h"

// The right-facing after-images of the dodging troll.
class TrollEvadeParti1Class : public EvadeParti1 {
    KELMIR_GAME_CLASS()
public:
    using EvadeParti1::EvadeParti1;
    TrollEvadeParti1Class(const TrollEvadeParti1Class& other);

protected:
    bool IsWorkingName() const override { return Actors::Is(GetName(), "trollevadeparti1"); }
};
