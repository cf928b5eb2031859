/*
 * Declares the first after-image system for the and-not; its name check accepts only copies
 * renamed by the copy constructor.
 */
#pragma once
#include "game/enemies/KELMIR_EvadeParti1.h"

// The right-facing after-images of a dodging and-not.
class AndNotEvadeParti1Class : public EvadeParti1 {
    KELMIR_GAME_CLASS()
public:
    using EvadeParti1::EvadeParti1;
    AndNotEvadeParti1Class(const AndNotEvadeParti1Class& other);

protected:
    bool IsWorkingName() const override { return Actors::Is(GetName(), "andnotevadeparti1"); }
};
