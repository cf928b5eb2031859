/*
 * Declares the left-facing after-images with the right-facing class as the system they follow, so
 * EvadeParti2 looks the first system up by id as that type.
 */
#pragma once
#include "game/enemies/KELMIR_AndNotEvadeParti1Class.h"
#include "game/enemies/KELMIR_EvadeParti2.h"

// The left-facing after-images of a dodging and-not.
class AndNotEvadeParti2Class : public EvadeParti2<AndNotEvadeParti1Class> {
    KELMIR_GAME_CLASS()
public:
    using EvadeParti2::EvadeParti2;
    AndNotEvadeParti2Class(const AndNotEvadeParti2Class& other);

protected:
    bool IsWorkingName() const override { return Actors::Is(GetName(), "andnotevadeparti2"); }
};
