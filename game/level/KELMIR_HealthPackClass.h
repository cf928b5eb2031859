/*
 * Declares the static members the PickUp template receives through its class argument: live name,
 * use test, gift and pick-up sound.
 */
#pragma once
#include "game/level/KELMIR_PickUp.h"

// Gives a player below full health 20 health.
class HealthPackClass : public PickUp<HealthPackClass> {
    KELMIR_GAME_CLASS()
public:
    using PickUp::PickUp;

    static constexpr const char* activeName = "healthpack";
    static bool CanUse(const DozeroClass& player);
    static void Give(DozeroClass& player);
    static void PlayPickUpSound(int packId, const Math::Point2D& position);
};
