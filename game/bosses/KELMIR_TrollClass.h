#pragma once
#include "core/Core_File.h"
#include "framework/Quillworks_StateMachine.h"
#include "game/bosses/KELMIR_Boss.h"
#include "game/enemies/KELMIR_DodgingFigure.h"
#include "game/sound/KELMIR_TrollSoundClass.h"

// The final boss: 600 frames of chasing and zapping, a 120-frame vanish,
// then 300 frames of teleports with 13-laser volleys; it dodges the
// players' shots sideways all along, turned back at the edges of a box
// 100 units inside the arena.
class TrollClass : public Boss, public TrollSoundClass::Requester, public DodgingFigure {
    KELMIR_GAME_CLASS()
public:
    bool IsDodging() const override { return evadeTimer > 0 && attackPhaseTimer > 0; }
    typedef Quillworks::StateMachine<TrollClass> Machine;
    // The states of its machine "AI", in the machine's order.
    enum State { Vanishing = 0, Chasing = 1, Teleporting = 2, Attacking = 3 };

    TrollClass();
    explicit TrollClass(const Actors::AnimationList& animations);
    TrollClass(const TrollClass& other);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    static Core::Pointer<Machine> CreateStateMachine(TrollClass* owner);

    // Machine callbacks.
    void ChaseEnter(float dt);
    void ChaseUpdate(float dt);
    void FireZapper(float dt);
    void AttackUpdate(float dt);
    void VanishEnter(float dt);
    void VanishUpdate(float dt);
    void VanishExit(float dt);
    void TeleportEnter(float dt);
    void VolleyUpdate(float dt);
    void TeleportExit(float dt);
    bool IsVisible(float dt);
    bool CanAttack(float dt);
    bool IsAttackPhaseOver(float dt);
    bool IsVolleyPhaseOver(float dt);
    bool IsVolleyDone(float dt);
    bool StopAttacking(float dt);
    bool CanAttackAgain(float dt);

    void UpdateEvade();
    // Kind 0 flame, 1 arrow, 2 pellet. True when a dodge started.
    bool TryEvade(Quillworks::GameObject* projectile, int kind);
    void EvadeMove(Math::Vector2D velocity, const Math::Point2D& projectile);

    // Most tries of the teleport search before the troll stays put.
    enum { TeleportTries = 64 };
    // The teleport search: `angle` turns on by 15 (radians) a try until the
    // point 300 * (cos a - sin a, cos a + sin a) from `around` lies in the
    // box, which goes to `at`. False, `at` untouched, when no try finds one.
    bool NextTeleportPoint(float& angle, const Math::Point2D& around, Math::Point2D& at) const;

    int evadeTimer;
    int evadeSide;
    int boxTop;
    int boxBottom;
    int boxLeft;
    int boxRight;
    int volleyCounter;
    int phaseTimer;
    int attackPhaseLength;
    float teleportAngle;
    int attackPhaseTimer;
    int volleyLength;
    int bounceState;
    int bounceTimer;
    Core::Pointer<Machine> aiMachine;

private:
    void ResetCounters();
    void ShowBars(bool visible);
};
