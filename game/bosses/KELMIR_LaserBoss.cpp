/*
 * Machine callbacks and timers of the two laser bosses. ChaseUpdate counts down the melee and
 * special cool-downs. The guards then choose between melee, the spiral and the aimed special, and
 * the special states share shotTimer and specialTimer. StartBoss must run first, since it sets the
 * Kind and the 600-frame cool-downs; until then m_kind is null and the second cool-down never
 * counts down.
 */
#include "game/bosses/KELMIR_LaserBoss.h"

#include "game/shots/KELMIR_BossLaserClass.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_Machines.h"
#include "game/sound/KELMIR_EnemySoundClass.h"

LaserBoss::LaserBoss() : m_kind(nullptr)
{
    ResetCounters();
}

LaserBoss::LaserBoss(const Actors::AnimationList& animations) : Boss(animations), m_kind(nullptr)
{
    ResetCounters();
}

LaserBoss::LaserBoss(const LaserBoss& other) : Boss(other), m_kind(nullptr)
{
    ResetCounters();
}

void LaserBoss::ResetCounters()
{
    specialTimer = shotTimer = 0;
    special1CooldownLength = special1Cooldown = 0;
    special2CooldownLength = special2Cooldown = 0;
    shotInterval = 0;
}

void LaserBoss::StartBoss(const Kind& kind)
{
    m_kind = &kind;
    ResetStatus();
    Boss::OnStart();
    deathAnimation.clear();
    attackAnimation = kind.attackAnimation;
    defaultAnimation = kind.defaultAnimation;
    specialAnimationName = kind.specialAnimation;
    ResetCounters();
    CreateHealthBar(100);
    SetStats(kind.table, Actors::Record().difficulty);
    special1CooldownLength = special1Cooldown = 600;
    special2CooldownLength = special2Cooldown = 600;
    shotInterval = 3;
}

void LaserBoss::ChaseEnter(float)
{
    specialTimer = 0;
}

void LaserBoss::ChaseUpdate(float)
{
    const Math::Vector2D u = TowardTarget();
    SetVelocity(Math::Vector2D(u.x * speed * 10.0f, u.y * speed * 10.0f));
    if (attackCooldown > 0)
        --attackCooldown;
    if (special1Cooldown > 0)
        --special1Cooldown;
    // Without the spiral, special2Cooldown stays at its length, so the guards' `!= 0` tests on it
    // always pass for the first boss.
    if (m_kind && m_kind->spiral && special2Cooldown > 0)
        --special2Cooldown;
}

void LaserBoss::AttackUpdate(float)
{
    PlayerTarget* player = Quillworks::FindObjectById<PlayerTarget>(targetId);
    if (!player)
        return;
    // Damage is dealt at once, with no shot. The cool-down then makes StopAttacking true as long
    // as attackInterval is above zero. With no target, the cool-down keeps its old value.
    player->TakeDamage(damage);
    PlayAttackAnimation(10);
    attackCooldown = attackInterval;
}

void LaserBoss::SpecialBeginEnter(float)
{
    SetCurrentAnimationName(specialAnimationName, true);
    animationTimer = 60;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
}

void LaserBoss::SpecialBeginUpdate(float)
{
    // animationTimer counts down in RunBoss, so the special animation advances one frame every 60
    // active frames until IsAnimationFinished sees its last frame.
    if (animationTimer != 0)
        return;
    SetCurrentFrameIndex(GetCurrentFrameIndex() + 1, true);
    animationTimer = 60;
}

void LaserBoss::SpecialBeginExit(float)
{
    // 300 frames with a shot due every shotInterval of 3 gives 300 / 3 = 100 lasers per special.
    specialTimer = 300;
}

void LaserBoss::FireAimedLaser(float)
{
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    if (auto* laser = Actors::CloneMaster<BossLaserClass>("mbosslaser")) {
        const Math::Vector2D d = TowardTarget();
        laser->SetPosition(GetPositionX() + d.x * 20.0f, GetPositionY() + d.y * 20.0f);
        laser->SetAngle(Math::VectorToAngle(d));
        Actors::AddToPlayLayer(laser);
        Actors::PlaySound<EnemySoundClass>("mbosslasersound", GetID(), 10, GetPosition());
    }
    shotTimer = shotInterval;
}

void LaserBoss::FireSpiralLaser(float)
{
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    if (auto* laser = Actors::CloneMaster<BossLaserClass>("mbosslaser")) {
        laser->SetPosition(GetPosition());
        // The angle follows specialTimer, so two shots fired 3 ticks apart differ by 30 in angle.
        laser->SetAngle(static_cast<float>(specialTimer) * 10.0f);
        Actors::AddToPlayLayer(laser);
        Actors::PlaySound<EnemySoundClass>("mbosslasersound2", GetID(), 10, GetPosition());
    }
    shotTimer = shotInterval;
}

void LaserBoss::SpecialUpdate(float)
{
    if (shotTimer > 0)
        --shotTimer;
    if (specialTimer > 0)
        --specialTimer;
}

void LaserBoss::Special1Exit(float)
{
    special1Cooldown = special1CooldownLength;
}

void LaserBoss::Special2Exit(float)
{
    special2Cooldown = special2CooldownLength;
}

bool LaserBoss::CanAttack(float)
{
    return DistanceToTarget() < static_cast<float>(attackRange) && attackCooldown == 0 && special1Cooldown != 0 &&
           special2Cooldown != 0 && inArena;
}

bool LaserBoss::CanStartSpecial1(float)
{
    // Requiring special2Cooldown != 0 lets the spiral go first when both cool-downs are due.
    return DistanceToTarget() < 500.0f && special1Cooldown == 0 && special2Cooldown != 0 && inArena;
}

bool LaserBoss::CanStartSpecial2(float)
{
    return DistanceToTarget() < 500.0f && special2Cooldown == 0 && inArena;
}

bool LaserBoss::StopAttacking(float)
{
    return DistanceToTarget() > static_cast<float>(attackRange) || attackCooldown != 0;
}

bool LaserBoss::IsAnimationFinished(float)
{
    return GetCurrentFrameIndex() + 1 == GetFramesCount(GetCurrentAnimationIndex());
}

bool LaserBoss::IsSpecial1Over(float)
{
    // special1Cooldown is 0 when the special starts and is refilled only by Special1Exit, so this
    // can hold only after the state has been left once, as on a shot re-entry.
    return specialTimer == 0 && special1Cooldown != 0;
}

bool LaserBoss::IsSpecial2Over(float)
{
    return specialTimer == 0 && special2Cooldown != 0;
}

bool LaserBoss::IsShotDue(float)
{
    return shotTimer == 0;
}
