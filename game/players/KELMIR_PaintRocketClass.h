#pragma once
#include "framework/Quillworks_StateMachine.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"
#include "game/sound/KELMIR_PaintRocketHitSoundClass.h"

// The Art character's paint pellet: flies 50 frames (or until its owner
// fires again), bursts on the enemies under it and leaves a slowing splat
// that fades out.
class PaintRocketClass : public DozeroProjectile, public PaintRocketHitSoundClass::Requester {
    KELMIR_GAME_CLASS()
public:
    bool IsDodgeable() const override { return !hitDone; }
    typedef Quillworks::StateMachine<PaintRocketClass> Machine;

    PaintRocketClass();
    explicit PaintRocketClass(const Actors::AnimationList& animations);
    PaintRocketClass(const PaintRocketClass& other);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    void SetLevel(int level);

    void Cruise(float dt);
    bool IsCounterDone(float dt);
    bool IsOwnerFiring(float dt);
    void Activate(float dt);
    void CountDown(float dt);
    void Explode(float dt);

    static Core::Pointer<Machine> CreateStateMachine(PaintRocketClass* owner);

    int stunFrames;
    bool hitDone;
    int sizeLevel;
    Core::Pointer<Machine> machine;

private:
    void HitTest();
};
