#pragma once
#include "game/shots/KELMIR_Projectile.h"

// A player's projectile: it remembers who fired it and never touches them.
class DozeroProjectile : public Projectile {
    KELMIR_GAME_CLASS()
public:
    DozeroProjectile();
    explicit DozeroProjectile(const Actors::AnimationList& animations);
    DozeroProjectile(const DozeroProjectile& other);

    void SetOwnerId(int id) { ownerId = id; }

    int ownerId;

protected:
    // A paint splat on the ground: every minion touching it that is not
    // stopped moves at half speed for this frame.
    void SlowMinionsOnSplat();
};
