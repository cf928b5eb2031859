/*
 * Runs the per-frame life shared by minions and bosses. ScriptUpdate freezes the enemy outside the
 * main level or while paused; otherwise it updates status effects, picks the nearer player, steps
 * the attack animation, turns toward the target and shows any speech. Damage, slows, knock-back
 * and burns only set fields; UpdateStatus applies them each frame and starts the death sequence,
 * which renames the enemy "dead" and fades it over 120 frames before destroying it. Speech bubbles
 * share a game-wide count of showing lines kept in the game record, and each enemy gives back its
 * slot and its no-contact entry when it goes.
 */
#include "game/enemies/KELMIR_Enemy.h"

#include "framework/Quillworks_Random.h"
#include "framework/Quillworks_Text.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/enemies/KELMIR_BinaryFlamePartiDotClass.h"
#include "game/KELMIR_GameRecord.h"
#include "game/KELMIR_MinionKinds.h"

using Quillworks::FindObject;
using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(Enemy)

namespace {

// Ties a minion kind to the lines it says when hurt and when it dies.
struct KindLines {
    MinionKinds::Id kind;
    const char* hurt;
    const char* death;
};

// Said by every minion living under the kind's name.
const KindLines kLines[] = {
    {MinionKinds::Geometrash, "Ahhhh", "I'm dying~"},
    {MinionKinds::Quadripectoral, "My pectorals\n are too thick!", "My pectorals\n are not thick\n enough..."},
    {MinionKinds::ExYour, "youryour\n youryouryour", "ruoy ruoy\n ruoy ruoy ruoy"},
    {MinionKinds::ExYourNot, "not not\n not mine!", "gg no re"},
    {MinionKinds::And, "AND THEN?!", "Orh okay\n loh..."},
    {MinionKinds::AndNot, "Owww!", "T_T"},
};

// Matches by record slot: the name's slot index is compared with each row's slot, so a name that
// matches no row gets nullptr and RollSpeech then says nothing.
const KindLines* LinesOf(const Core::String& name)
{
    const int slot = Actors::MinionNameIndex(name);
    for (const KindLines& lines : kLines)
        if (MinionKinds::Of(lines.kind).recordSlot == slot)
            return &lines;
    return nullptr;
}

// The pickups stand above the enemies: found by their class's name.
Quillworks::Sprite* ClonePack(const char* master, const char* className)
{
    // Returns nullptr when no object of that class stands under the master, so the drop is
    // skipped.
    auto* pack = Actors::FindOfClass<Quillworks::Sprite>(master, className);
    return pack ? static_cast<Quillworks::Sprite*>(pack->Clone()) : nullptr;
}

} // namespace

// The speech ids start at -1, so the bubble and text lookups fail until CreateSpeechBubble sets
// them.
Enemy::Enemy() : m_holdsSpeechSlot(false)
{
    ResetStatus();
    speechBubbleId = -1;
    speechTextId = -1;
    speechTimer = 0;
}

Enemy::Enemy(const Actors::AnimationList& animations) : Quillworks::Sprite(animations), m_holdsSpeechSlot(false)
{
    ResetStatus();
    speechBubbleId = -1;
    speechTextId = -1;
    speechTimer = 0;
}

Enemy::Enemy(const Enemy& other) : Quillworks::Sprite(other), m_holdsSpeechSlot(false)
{
    ResetStatus();
    speechBubbleId = -1;
    speechTextId = -1;
    speechTimer = 0;
    SetVisible(true);
}

// maxHealth matches health at 100, so a bar updated before stats are set reads a full fraction of
// 1; targetId is 0 here but becomes -1 once ChooseTarget finds no player.
void Enemy::ResetStatus()
{
    health = 100.0f;
    speed = 1.0f;
    damage = 0.0f;
    attackCooldown = 0;
    targetX = targetY = 0.0f;
    attackRange = 0;
    targetId = 0;
    attackInterval = 0;
    slowTimer = 0;
    baseSpeed = 0.0f;
    burnTimer = 0;
    burnDamage = 0.0f;
    animationTimer = 0;
    experience = 0;
    deathAnimation.clear();
    attackAnimation.clear();
    defaultAnimation.clear();
    inArena = false;
    knockedBack = false;
    knockBackTimer = 0;
    knockBackVelocity = Math::Vector2D(0.0f, 0.0f);
    maxHealth = 100.0f;
}

// Leaves the speech fields and the slot flag as they are; only ResetStatus's fields are cleared.
void Enemy::OnStart()
{
    ResetStatus();
}

// An enemy released with its level (no Destroy) gives its speech slot and
// its no-contact entry back.
void Enemy::OnEnd()
{
    Quillworks::Sprite::OnEnd();
    ReleaseSpeechSlot();
    Actors::Record().RemoveNoContactObject(GetID());
}

void Enemy::ScriptUpdate(float)
{
    // Zeroing the velocity keeps a frozen enemy from drifting; no timer counts down in such a
    // frame.
    if (!Actors::InMainLevel() || Actors::IsPaused()) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    // Status runs first, so a death or knock-back this frame is in place before targeting and
    // animation.
    UpdateStatus();
    ChooseTarget();
    UpdateAnimation();
    FaceTarget();
    UpdateSpeech();
}

void Enemy::Destroy()
{
    // A repeated call returns at once, so the teardown below runs a single time.
    if (IsDestroyRequested())
        return;
    Quillworks::Sprite::Destroy();
    DestroySpeechBubble();
    // A charge, dodge or vanish cut short must not leave the id behind:
    // ids are reused after a level switch.
    Actors::Record().RemoveNoContactObject(GetID());
}

// A slot is taken only when the line can show (a bubble exists) and is
// returned when it hides or the enemy goes, so lines never stop for good.
// The draws are made for every name, bosses included, so that the random
// sequence after a hit does not depend on who was hit.
void Enemy::RollSpeech(const char* line, int frames)
{
    GameRecord& record = Actors::Record();
    // At the limit the roll returns before either draw is made.
    if (record.speechCount >= record.speechLimit)
        return;
    const int a = Quillworks::RandomInt(2, 5);
    const int b = Quillworks::RandomInt(0, 2);
    if (a != b || !line)
        return;
    Quillworks::Sprite* bubble = FindObjectById<Quillworks::Sprite>(speechBubbleId);
    Quillworks::Text* text = FindObjectById<Quillworks::Text>(speechTextId);
    if (!bubble || !text)
        return;
    // A new line while one shows replaces it and restarts the timer; the slot is counted only once
    // per enemy.
    speechText = line;
    speechTimer = frames;
    if (!m_holdsSpeechSlot) {
        m_holdsSpeechSlot = true;
        record.speechCount += 1;
    }
}

void Enemy::ReleaseSpeechSlot()
{
    // The flag keeps an enemy from returning a slot it never took, and the count is never pushed
    // below zero.
    if (!m_holdsSpeechSlot)
        return;
    m_holdsSpeechSlot = false;
    GameRecord& record = Actors::Record();
    if (record.speechCount > 0)
        record.speechCount -= 1;
}

void Enemy::TakeDamage(float amount)
{
    // Health is clamped at zero here; the death itself starts in the next UpdateStatus, which sees
    // health at or below zero.
    health -= amount;
    const KindLines* lines = LinesOf(GetName());
    RollSpeech(lines ? lines->hurt : nullptr, 60);
    if (health <= 0.0f)
        health = 0.0f;
}

void Enemy::Slow(float factor, int frames)
{
    // The slowed speed is taken from baseSpeed, so slows do not stack: baseSpeed 2 with factor 0.5
    // gives speed 1 for the given frames, and a later Slow replaces the earlier one.
    speed = baseSpeed * factor;
    slowTimer = frames;
}

void Enemy::KnockBack(Math::Vector2D direction, float strength, int frames)
{
    knockedBack = true;
    knockBackTimer = frames;
    // Normalising makes strength the knock-back speed: direction (3, 4) with strength 10 gives
    // velocity (6, 8), which UpdateStatus applies for the given frames.
    direction.Normalize();
    knockBackVelocity = Math::Vector2D(direction.x * strength, direction.y * strength);
}

void Enemy::AddBurn(float increment, int frames, float cap)
{
    // Flame dots are spawned only when the enemy is not burning yet; they find the enemy by id and
    // leave once BurnDamage returns 0.
    if (burnDamage == 0.0f) {
        for (const char* name : {"mbinaryflamepartidot1", "mbinaryflamepartidot2"}) {
            if (auto* dots = Actors::CloneMaster<BinaryFlamePartiDotClass>(name)) {
                dots->Setup(GetID(), 3.0f, 0.0f, 0.0f);
                Actors::AddToPlayLayer(dots);
            }
        }
    }
    // The increment is added while below the cap, so the damage can pass it by one step and is
    // pulled back on the next call: cap 5 with increment 2 goes 2, 4, 6, then 5.
    if (burnDamage < cap)
        burnDamage += increment;
    else if (burnDamage > cap)
        burnDamage = cap;
    // Each new burn restarts the duration rather than adding to it.
    burnTimer = frames;
}

void Enemy::UpdateStatus()
{
    // While slowTimer runs the slowed speed stands; once it is zero, speed is set back to
    // baseSpeed every frame.
    if (slowTimer > 0)
        --slowTimer;
    else
        speed = baseSpeed;
    // Burn damage lands every frame of the burn through TakeDamage, so it can also roll hurt
    // lines; when the timer ends burnDamage drops to 0, which also tells the flame dots to go.
    if (burnTimer > 0) {
        TakeDamage(burnDamage);
        --burnTimer;
    } else {
        burnDamage = 0.0f;
    }
    if (knockedBack) {
        if (knockBackTimer > 0) {
            // The knock-back velocity is set again each frame; after the timer reaches zero the
            // flag clears on the following frame.
            SetVelocity(knockBackVelocity);
            --knockBackTimer;
        } else {
            knockedBack = false;
        }
    }
    // UpdateDeath runs every frame while health is zero: the first call sets up the death and
    // renames the enemy, and later calls take its fade branch.
    if (health <= 0.0f)
        UpdateDeath();
    // inArena latches: once the enemy is within 30 units of the arena bounds it stays true until
    // ResetStatus.
    if (!inArena) {
        const float x = GetPositionX(), y = GetPositionY();
        inArena = x > Actors::ArenaLeft - 30.0f && x < Actors::ArenaRight + 30.0f &&
                  y > Actors::ArenaBottom - 30.0f && y < Actors::ArenaTop + 30.0f;
    }
}

void Enemy::ChooseTarget()
{
    // The players are found by fixed names, and either may be absent.
    PlayerTarget* one = FindObject<PlayerTarget>("dozero1");
    PlayerTarget* two = FindObject<PlayerTarget>("dozero2");
    PlayerTarget* target = one ? one : two;
    if (one && two) {
        // Distances are truncated to whole units before comparing, so players 50.2 and 50.9 away
        // tie; a tie goes to the player with less health, or to the second player when health is
        // equal too.
        const int d1 = static_cast<int>(GetPosition().Distance(one->GetPosition()));
        const int d2 = static_cast<int>(GetPosition().Distance(two->GetPosition()));
        if (d1 != d2)
            target = d1 < d2 ? one : two;
        else
            target = two->Health() > one->Health() ? one : two;
    }
    if (!target) {
        // With no player the target falls back to the origin and targetId becomes -1, so Strike
        // and Shoot find nobody.
        targetId = -1;
        targetX = targetY = 0.0f;
        return;
    }
    targetX = target->GetPositionX();
    targetY = target->GetPositionY();
    targetId = target->GetID();
}

Math::Vector2D Enemy::TowardTarget() const
{
    Math::Vector2D d(targetX - GetPositionX(), targetY - GetPositionY());
    d.Normalize();
    return d;
}

float Enemy::DistanceToTarget() const
{
    return GetPosition().Distance(Math::Point2D(targetX, targetY));
}

void Enemy::FaceTarget()
{
    Actors::FaceAngle(*this, Math::VectorToAngle(TowardTarget()));
}

void Enemy::PlayAttackAnimation(int frames)
{
    SetCurrentAnimationName(attackAnimation, true);
    animationTimer = frames;
}

void Enemy::UpdateAnimation()
{
    // At zero the default animation is set again each frame; a negative timer changes nothing
    // here.
    if (animationTimer == 0) {
        SetCurrentAnimationName(defaultAnimation, true);
        return;
    }
    if (animationTimer > 0) {
        --animationTimer;
        const int frame = GetCurrentFrameIndex();
        // The frame advances one step each time the timer reaches a multiple of 10 and stops at
        // the last frame: a 20-frame attack advances at 10 and at 0, two steps.
        if (animationTimer % 10 == 0 && frame < GetFramesCount(GetCurrentAnimationIndex()) - 1)
            SetCurrentFrameIndex(frame + 1, true);
    }
}

void Enemy::UpdateDeath()
{
    // After the rename only the fade runs: the timer counts down, opacity falls over the last 60
    // frames (timer 30 gives 0.5), and the rotation is the timer times 3 degrees, 360 when the
    // fade starts.
    if (Actors::Is(GetName(), "dead")) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        --animationTimer;
        if (animationTimer <= 0)
            Destroy();
        else if (animationTimer < 60)
            SetOpacity(static_cast<float>(animationTimer) / 60.0f);
        SetRotationAngle(static_cast<float>(animationTimer) * 3.0f);
        return;
    }

    GameRecord& record = Actors::Record();
    // Each player still present gets difficulty times the enemy's experience: difficulty 2 and
    // experience 10 give 20 each.
    for (const char* name : {"dozero1", "dozero2"})
        if (PlayerTarget* player = FindObject<PlayerTarget>(name))
            player->AddExperience(record.difficulty * experience);

    // The two draws in a fixed order: operands of == are not sequenced.
    const int dropA = Quillworks::RandomInt(2, 5);
    const int dropB = Quillworks::RandomInt(0, 2);
    // Only a drop that passes the first roll chooses between a bomb pack, on a draw of 0, and a
    // health pack otherwise.
    if (dropA == dropB) {
        Quillworks::Sprite* pack = nullptr;
        if (Quillworks::RandomInt(0, 5) < 1)
            pack = ClonePack("mbombpack", "BombPackClass");
        else
            pack = ClonePack("mhealthpack", "HealthPackClass");
        if (pack) {
            pack->SetPosition(GetPosition());
            Actors::AddToPlayLayer(pack);
        }
    }

    const KindLines* lines = LinesOf(GetName());
    RollSpeech(lines ? lines->death : nullptr, 120);
    // Tutorial kills are not recorded; the kill counter text is refreshed from the record either
    // way.
    if (!Actors::InTutorial())
        record.RecordKill(GetName().ToStdString());
    if (lines) {
        const MinionKinds::Row& row = MinionKinds::Of(lines->kind);
        if (Quillworks::Text* text = FindObject<Quillworks::Text>(row.killText))
            text->SetText(IntToString(record.kills[row.recordSlot]) + " killed");
    }

    SetCurrentAnimationName(deathAnimation, true);
    SetCurrentFrameIndex(0, true);
    // Starts the 120-frame fade that the death branch counts down.
    animationTimer = 120;
    SetZOrder(GetZOrder() - 0.1f);
    SetOpacity(1.0f);
    // The rename comes last so every name check above ran under the minion's own name; from the
    // next frame UpdateDeath takes its fade branch, and other code checking for "dead" sees it.
    SetName("dead");
}

void Enemy::KeepDeathPose()
{
    // Restores the start of the fade after a frame's steps changed the animation or its timer, as
    // UpdateStatusThen requires.
    SetCurrentAnimationName(deathAnimation, true);
    SetCurrentFrameIndex(0, true);
    animationTimer = 120;
    SetOpacity(1.0f);
}

void Enemy::CreateSpeechBubble()
{
    // Fills speechBubbleId and speechTextId through their references.
    Actors::CreateSpeechBubble(GetPosition(), speechBubbleId, speechTextId);
}

void Enemy::UpdateSpeech()
{
    Quillworks::Sprite* bubble = FindObjectById<Quillworks::Sprite>(speechBubbleId);
    Quillworks::Text* text = FindObjectById<Quillworks::Text>(speechTextId);
    if (!bubble || !text)
        return;
    // A showing line is placed at the enemy again each frame so the bubble follows it; when the
    // timer reaches zero the bubble hides and the slot is returned.
    if (speechTimer != 0) {
        text->SetText(speechText);
        bubble->SetVisible(true);
        text->SetVisible(true);
        Actors::PlaceSpeech(GetPosition(), *bubble, *text);
        --speechTimer;
        return;
    }
    ReleaseSpeechSlot();
    bubble->SetVisible(false);
    text->SetVisible(false);
}

void Enemy::DestroySpeechBubble()
{
    // The slot is returned first, even when the bubble or text is already gone.
    ReleaseSpeechSlot();
    Quillworks::Sprite* bubble = FindObjectById<Quillworks::Sprite>(speechBubbleId);
    Quillworks::Text* text = FindObjectById<Quillworks::Text>(speechTextId);
    if (bubble && text) {
        bubble->Destroy();
        text->Destroy();
    }
}

void Enemy::CreateBar(const char* fillMaster, const char* frameMaster, int offsetY, int& fillId, int& frameId)
{
    const Math::Point2D place(GetPositionX(), GetPositionY() + static_cast<float>(offsetY));
    // A missing master leaves its id unchanged, so the later bar lookups simply find nothing.
    if (auto* frame = Actors::CloneMaster<Quillworks::Sprite>(frameMaster)) {
        frameId = frame->GetID();
        frame->SetPosition(place);
        Actors::AddToPlayLayer(frame);
    }
    if (auto* fill = Actors::CloneMaster<Quillworks::Sprite>(fillMaster)) {
        fillId = fill->GetID();
        fill->SetPosition(place);
        Actors::AddToPlayLayer(fill);
    }
}

float Enemy::UpdateBar(int fillId, int frameId, int offsetY, float width)
{
    const float y = GetPositionY() + static_cast<float>(offsetY);
    if (Quillworks::Sprite* frame = FindObjectById<Quillworks::Sprite>(frameId))
        frame->SetPosition(GetPositionX(), y);
    // The fill is scaled and shifted left by half the lost width so that, with the fill centred on
    // its position, its left edge stays put: width 64 at half health scales it to 0.5 and moves it
    // 16 units left.
    const float fraction = health / maxHealth;
    if (Quillworks::Sprite* fill = FindObjectById<Quillworks::Sprite>(fillId)) {
        fill->SetScaleX(fraction);
        fill->SetPosition(GetPositionX() - (1.0f - fraction) * width * 0.5f, y);
    }
    return fraction;
}

void Enemy::DestroyBar(int fillId, int frameId)
{
    // A missing sprite is skipped, and the other is still destroyed.
    if (Quillworks::Sprite* fill = FindObjectById<Quillworks::Sprite>(fillId))
        fill->Destroy();
    if (Quillworks::Sprite* frame = FindObjectById<Quillworks::Sprite>(frameId))
        frame->Destroy();
}
