/*
 * Adds to Enemy what every minion shares: a 64-unit health bar kept above the sprite, stats read
 * from the game tables for the kind and the record's difficulty, and the chase, strike, shoot and
 * hold steps, each driven by the kind's row. StartMinion runs the start-up in the order these
 * steps need.
 */
#include "game/enemies/KELMIR_Minion.h"

#include "game/KELMIR_PlayerTarget.h"
#include "game/shots/KELMIR_EnemyProjectile.h"
#include "game/KELMIR_GameRecord.h"
#include "game/sound/KELMIR_EnemySoundClass.h"

using Quillworks::FindObject;
using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(Minion)

Minion::Minion() : healthBarId(-1), healthFraction(0.0f), barId(-1), barOffsetY(0) {}

Minion::Minion(const Actors::AnimationList& animations)
    : Enemy(animations), healthBarId(-1), healthFraction(0.0f), barId(-1), barOffsetY(0)
{
}

Minion::Minion(const Minion& other) : Enemy(other), healthBarId(-1), healthFraction(0.0f), barId(-1), barOffsetY(0) {}

void Minion::OnStart()
{
    // Clears only the bar fields; StartMinion calls this by name after ResetStatus.
    healthBarId = barId = -1;
    healthFraction = 0.0f;
    barOffsetY = 0;
}

void Minion::Destroy()
{
    // Returns on a repeated call so the bar is not torn down again.
    if (IsDestroyRequested())
        return;
    Enemy::Destroy();
    DestroyBar(healthBarId, barId);
}

void Minion::CreateHealthBar(int offsetY)
{
    barOffsetY = offsetY;
    CreateBar("menemyhpbar", "menemybar", offsetY, healthBarId, barId);
}

void Minion::UpdateHealthBar()
{
    healthFraction = UpdateBar(healthBarId, barId, barOffsetY, 64.0f);
}

void Minion::SetStats(const Kind& kind, int difficulty)
{
    const GameTables::EnemyStats stats = GameTables::MinionStats(kind.id, difficulty);
    // Health and maxHealth are set together so the bar starts full.
    health = maxHealth = static_cast<float>(stats.health);
    baseSpeed = stats.baseSpeed;
    attackInterval = stats.attackInterval;
    attackRange = stats.attackRange;
    damage = static_cast<float>(stats.damage);
    experience = stats.experience;
}

void Minion::StartMinion(const Kind& kind)
{
    ResetStatus();
    // Called qualified, so a subclass's OnStart is not entered again from here.
    Minion::OnStart();
    deathAnimation = kind.deathAnimation;
    attackAnimation = kind.attackAnimation;
    defaultAnimation = kind.defaultAnimation;
    CreateHealthBar(30);
    speechBubbleId = speechTextId = -1;
    speechTimer = 0;
    speechText.clear();
    CreateSpeechBubble();
    // Stats come last so they replace ResetStatus's default health of 100 and zero base speed.
    SetStats(kind, Actors::Record().difficulty);
}

void Minion::Chase(const Kind& kind, bool moving)
{
    if (moving) {
        const Math::Vector2D u = TowardTarget();
        // The chase speed is ten times speed: speed 1.5 gives a velocity of length 15 toward the
        // target.
        SetVelocity(Math::Vector2D(u.x * speed * 10.0f, u.y * speed * 10.0f));
    }
    // The attack cooldown counts down only in the chase and hold steps.
    if (attackCooldown > 0)
        --attackCooldown;
    if (kind.taunt)
        RollSpeech(kind.taunt, 180);
}

void Minion::Strike(const Kind& kind)
{
    PlayerTarget* player = FindObjectById<PlayerTarget>(targetId);
    // With no target the strike does nothing and the cooldown is not reset.
    if (!player)
        return;
    player->TakeDamage(damage);
    PlayAttackAnimation(kind.attackAnimationFrames);
    attackCooldown = attackInterval;
    if (kind.attackSound)
        Actors::PlaySound<EnemySoundClass>(kind.attackSound, GetID(), 5, GetPosition());
}

void Minion::Shoot(const Kind& kind)
{
    if (attackCooldown != 0 || !FindObjectById<PlayerTarget>(targetId))
        return;
    // A missing shot master skips the shot and its sound, but the animation and cooldown still
    // run.
    if (auto* shot = Actors::CloneMaster<EnemyProjectile>(kind.shotMaster)) {
        const Math::Vector2D u = TowardTarget();
        // The shot starts 5 units toward the target and is angled along that line.
        shot->SetPosition(GetPositionX() + u.x * 5.0f, GetPositionY() + u.y * 5.0f);
        shot->SetAngle(Math::VectorToAngle(u));
        Actors::AddToPlayLayer(shot);
        if (kind.attackSound)
            Actors::PlaySound<EnemySoundClass>(kind.attackSound, GetID(), 5, GetPosition());
    }
    PlayAttackAnimation(10);
    attackCooldown = attackInterval;
}

void Minion::Hold(bool moving)
{
    if (attackCooldown > 0)
        --attackCooldown;
    // Only a moving minion is stopped; the cooldown counts down either way.
    if (moving)
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
}
