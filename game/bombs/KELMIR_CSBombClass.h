#pragma once
#include "framework/Quillworks_StateMachine.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ActorSupport.h"
#include "game/KELMIR_GameClass.h"

class PlayerTarget;

// The CS character's bomb: a field on the floor for 600 frames; a player on
// it moves at speed 2.0 with defence 2.5, and gets his character's own
// values back when he steps off, unless another field holds him.
class CSBombClass : public Quillworks::Sprite {
    KELMIR_GAME_CLASS()
public:
    typedef Quillworks::StateMachine<CSBombClass> Machine;

    CSBombClass();
    explicit CSBombClass(const Actors::AnimationList& animations);
    CSBombClass(const CSBombClass& other);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Destroy() override;
    void OnStart() override;
    void OnEnd() override;
    void ScriptUpdate(float dt) override;

    void SetOwnerId(int id) { ownerId = id; }
    void StartFade(float dt);
    void Fade(float dt);
    void EndFade(float dt);
    bool IsFadeDone(float dt);

    static Core::Pointer<Machine> CreateStateMachine(CSBombClass* owner);
    // Whether any working field other than `except` has the player on it.
    static bool AnyFieldHolds(const PlayerTarget& player, const CSBombClass* except);

    int ownerId;
    float fadeCounter;
    Core::Pointer<Machine> machine;

private:
    bool Holds(const PlayerTarget& player) const;
    void ApplyBoost();
    // Gives both players their character's speed and defence back, unless
    // another field still holds them.
    void RestorePlayers();
};
