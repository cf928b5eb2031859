/*
 * A player projectile that carries its shooter's id and can slow the minions its splat touches.
 */
#include "game/bombs/KELMIR_DozeroProjectile.h"

#include "game/enemies/KELMIR_Minion.h"

KELMIR_DEFINE_GAME_CLASS(DozeroProjectile)

DozeroProjectile::DozeroProjectile() : ownerId(-1) {}

DozeroProjectile::DozeroProjectile(const Actors::AnimationList& animations) : Projectile(animations), ownerId(-1) {}

DozeroProjectile::DozeroProjectile(const DozeroProjectile& other) : Projectile(other), ownerId(-1) {}

void DozeroProjectile::SlowMinionsOnSplat()
{
    ForEachTouched([](Quillworks::GameObject& other) {
        if (Actors::MinionNameIndex(other.GetName()) < 0)
            return;
        // The object is looked up again by id to reach it as a Minion; a minion whose slow timer
        // is still running keeps that effect instead of being set to half speed for one frame.
        Minion* minion = Quillworks::FindObjectById<Minion>(other.GetID());
        if (minion && minion->slowTimer <= 0)
            minion->Slow(0.5f, 1);
    });
}
