#pragma once
#include "core/Core_File.h"
#include "framework/Quillworks_StateMachine.h"
#include "game/bosses/KELMIR_Boss.h"
#include "game/KELMIR_Machines.h"

// The first and second bosses: they chase and strike, and after 600 frames
// of chasing with the target within 500 units they play their special
// animation and fire 100 aimed lasers; the second boss first fires a spiral
// of 100 lasers on a cool-down of its own. Without the spiral the second
// cool-down simply never runs out.
class LaserBoss : public Boss {
public:
    struct Kind {
        const char* activeName;
        GameTables::BossKind table;
        const char* attackAnimation;
        const char* defaultAnimation;
        const char* specialAnimation;
        bool spiral;
    };
    static const char* ActiveName(const Kind& kind) { return kind.activeName; }

    LaserBoss();
    explicit LaserBoss(const Actors::AnimationList& animations);
    LaserBoss(const LaserBoss& other);

    // Machine callbacks.
    void ChaseEnter(float dt);
    void ChaseUpdate(float dt);
    void AttackUpdate(float dt);
    void SpecialBeginEnter(float dt);
    void SpecialBeginUpdate(float dt);
    void SpecialBeginExit(float dt);
    void FireAimedLaser(float dt);
    void FireSpiralLaser(float dt);
    void SpecialUpdate(float dt);
    void Special1Exit(float dt);
    void Special2Exit(float dt);
    bool CanAttack(float dt);
    bool CanStartSpecial1(float dt);
    bool CanStartSpecial2(float dt);
    bool StopAttacking(float dt);
    bool IsAnimationFinished(float dt);
    bool IsSpecial1Over(float dt);
    bool IsSpecial2Over(float dt);
    bool IsShotDue(float dt);

    int specialTimer;
    int shotTimer;
    int special1CooldownLength;
    int special1Cooldown;
    int shotInterval;
    int special2CooldownLength;
    int special2Cooldown;
    Core::String specialAnimationName;

protected:
    void StartBoss(const Kind& kind);
    // One active frame around the machine step `step`.
    template <class Step>
    void RunBoss(const Kind& kind, Step step);

private:
    void ResetCounters();
    const Kind* m_kind;
};

template <class Step>
void LaserBoss::RunBoss(const Kind& kind, Step step)
{
    if (!BeginFrame(kind.activeName))
        return;
    UpdateStatusThen([&] {
        if (specialTimer == 0)
            ChooseTarget();
        step();
    });
    if (!Actors::Is(GetCurrentAnimationName(), specialAnimationName)) {
        UpdateAnimation();
    } else if (animationTimer == 0 && special1Cooldown != 0 && special2Cooldown != 0 && specialTimer == 0) {
        SetCurrentAnimationName(defaultAnimation, true);
    } else if (animationTimer > 0) {
        --animationTimer;
    }
    FaceTarget();
    UpdateHealthBar();
}
