#pragma once
#include "framework/Quillworks_StateMachine.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"
#include "game/sound/KELMIR_ArtBombSoundClass.h"

// The Art character's bomb: an invisible launcher that lists every enemy
// within 600 units three times (80 entries at most) and fires one homing
// paint rocket per entry, every second frame.
class ArtBombClass : public Quillworks::Sprite, public ArtBombSoundClass::Requester {
    KELMIR_GAME_CLASS()
public:
    typedef Quillworks::StateMachine<ArtBombClass> Machine;
    enum { SlotCount = 80, ScanPasses = 3, FireInterval = 2 };

    ArtBombClass();
    explicit ArtBombClass(const Actors::AnimationList& animations);
    ArtBombClass(const ArtBombClass& other);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    void SetOwnerId(int id) { ownerId = id; }
    void CollectTargets();
    void FireRocket(float dt);
    void CountDownFire(float dt);
    bool IsReadyToFire(float dt);

    static Core::Pointer<Machine> CreateStateMachine(ArtBombClass* owner);

    int ownerId;
    int slotsLeft;
    int targetIds[SlotCount];
    int fireCountdown;
    Core::Pointer<Machine> machine;

private:
    void ResetTargets();
};
