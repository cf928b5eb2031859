#pragma once
#include "game/level/KELMIR_PickUp.h"

// Gives a player below its bomb capacity one bomb.
class BombPackClass : public PickUp<BombPackClass> {
    KELMIR_GAME_CLASS()
public:
    using PickUp::PickUp;

    static constexpr const char* activeName = "bombpack";
    static bool CanUse(const DozeroClass& player);
    static void Give(DozeroClass& player);
    static void PlayPickUpSound(int packId, const Math::Point2D& position);
};
