#pragma once
#include "framework/Quillworks_StateMachine.h"
#include "game/bombs/KELMIR_DozeroProjectile.h"
#include "game/sound/KELMIR_PaintRocketHitSoundClass.h"

// A rocket of the Art bomb: spins out for 10 frames, flies straight for 30,
// then homes on its enemy; it bursts like the paint pellet after eleven
// frames of touching its enemy, or as soon as the enemy is gone.
class HomingPaintRocketClass : public DozeroProjectile, public PaintRocketHitSoundClass::Requester {
    KELMIR_GAME_CLASS()
public:
    typedef Quillworks::StateMachine<HomingPaintRocketClass> Machine;

    HomingPaintRocketClass();
    explicit HomingPaintRocketClass(const Actors::AnimationList& animations);
    HomingPaintRocketClass(const HomingPaintRocketClass& other);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    void SetTargetId(int id) { targetId = id; }
    void Steer();
    void Cruise(float dt);
    bool IsDetonating(float dt);
    void Explode(float dt);

    static Core::Pointer<Machine> CreateStateMachine(HomingPaintRocketClass* owner);

    int stunFrames;
    bool hitDone;
    int targetId;
    bool detonate;
    int launchCounter;
    int spinStep;
    Core::Pointer<Machine> machine;

private:
    void ResetFields();
    void HitTest();
};
