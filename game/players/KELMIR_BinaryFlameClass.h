#pragma once
#include "game/bombs/KELMIR_DozeroProjectile.h"

// The CS character's flame: one per frame while fire is held; every frame
// of overlap hurts minions and bosses a little and sets them burning, and
// the first touch of a target sprays hit particles on it.
class BinaryFlameClass : public DozeroProjectile {
    KELMIR_GAME_CLASS()
public:
    enum { HitTargetCount = 10 };

    BinaryFlameClass();
    explicit BinaryFlameClass(const Actors::AnimationList& animations);
    BinaryFlameClass(const BinaryFlameClass& other);

    void OnStart() override;
    void ScriptUpdate(float dt) override;
    void SetLevel(int level);

    // Name of one of the four spray systems of a target and owner pair
    // (pair 1 or 2, master 1 or 2); the two ids are kept apart so that
    // different pairs never share a name.
    static Core::String SprayName(int pair, int master, int targetId, int ownerId);

    int burnFrames;
    float burnCap;
    float burnPerHit;
    int hitTargets[HitTargetCount];

private:
    void HitTest();
    void SpawnHitParticles(const Math::Point2D& target, int targetId);
    void ClearHitTargets();
};
