#pragma once
#include "game/bombs/KELMIR_DozeroProjectile.h"
#include "game/sound/KELMIR_VectorArrowHitSoundClass.h"

// The Math character's arrow: flies 40 frames, used up on a minion it hurts,
// slows and knocks back; sticks harmlessly in a boss it hurt for 20 frames.
class VectorArrowClass : public DozeroProjectile, public VectorArrowHitSoundClass::Requester {
    KELMIR_GAME_CLASS()
public:
    bool IsDodgeable() const override { return !stopped; }
    VectorArrowClass();
    explicit VectorArrowClass(const Actors::AnimationList& animations);
    VectorArrowClass(const VectorArrowClass& other);

    void OnStart() override;
    void ScriptUpdate(float dt) override;
    void SetLevel(int level);

    bool stopped;
    float slowFactor;
    int slowFrames;

private:
    void HitTest();
    void PlayHitSound();
};
