#pragma once
#include "framework/Quillworks_StateMachine.h"
#include "game/enemies/KELMIR_Enemy.h"
#include "game/KELMIR_GameTables.h"

// Base of the ordinary enemies: a health bar of two sprites that follows
// the minion, stats that grow with the difficulty, and the shared frame and
// machine callbacks of the melee, ranged and charger shapes. Each kind
// passes its own numbers through a Kind record.
class Minion : public Enemy {
    KELMIR_GAME_CLASS()
public:
    // What one kind of minion brings to the shared steps.
    struct Kind {
        MinionKinds::Id id;       // its row: live name and stats
        const char* deathAnimation;
        const char* attackAnimation;
        const char* defaultAnimation;
        int attackAnimationFrames;
        const char* attackSound;  // melee strike or shot sound; null for none
        const char* taunt;        // said while chasing; null for none
        const char* shotMaster;   // ranged kinds: the projectile master
    };
    static const char* ActiveName(const Kind& kind) { return MinionKinds::Name(kind.id); }

    Minion();
    explicit Minion(const Actors::AnimationList& animations);
    Minion(const Minion& other);

    void Destroy() override;
    void OnStart() override;

    void CreateHealthBar(int offsetY);
    void UpdateHealthBar();
    void SetStats(const Kind& kind, int difficulty);

    int healthBarId;
    float healthFraction;
    int barId;
    int barOffsetY;

protected:
    // The start-up of every kind: reset, animation names, bar, bubble, stats.
    void StartMinion(const Kind& kind);
    // The frame of every kind; `machineStep` runs the kind's machine and its
    // own extra step.
    template <class Step>
    void RunFrame(const Kind& kind, Step machineStep);

    // Shared callbacks for the kinds' machines.
    void Chase(const Kind& kind, bool moving);
    void Strike(const Kind& kind);
    void Shoot(const Kind& kind);
    void Hold(bool moving);
    bool TargetInRange() const { return DistanceToTarget() < static_cast<float>(attackRange); }
    bool TargetOutOfRange() const { return DistanceToTarget() > static_cast<float>(attackRange); }
};

template <class Step>
void Minion::RunFrame(const Kind& kind, Step machineStep)
{
    const bool main = Actors::InMainLevel() && !Actors::IsPaused();
    if (main && Actors::Is(GetName(), ActiveName(kind))) {
        UpdateStatusThen([&] {
            ChooseTarget();
            machineStep();
        });
        UpdateAnimation();
        FaceTarget();
        UpdateHealthBar();
        UpdateSpeech();
        return;
    }
    if (main && Actors::Is(GetName(), "dead")) {
        UpdateDeath();
        return;
    }
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    FaceTarget();
}
