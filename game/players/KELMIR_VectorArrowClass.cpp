/*
 * Flies the Math arrow for a frame budget and applies its hits. Each active update runs HitTest,
 * counts frameCounter down, destroys the arrow at zero, and flies it at 50 unless it is stopped. A
 * minion hit damages, slows, knocks back and destroys the arrow. A boss hit spends the damage and
 * pins the arrow for 20 frames. An opposing player is slowed, and the arrow is destroyed unless
 * that player's partner is near.
 */
#include "game/players/KELMIR_VectorArrowClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "game/bosses/KELMIR_Boss.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/enemies/KELMIR_Minion.h"
#include "game/sound/KELMIR_VectorArrowHitSoundClass.h"

using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(VectorArrowClass)
KELMIR_REGISTER_SPRITE(VectorArrowClass);

VectorArrowClass::VectorArrowClass() : stopped(false), slowFactor(0.8f), slowFrames(60) {}

VectorArrowClass::VectorArrowClass(const Actors::AnimationList& animations)
    : DozeroProjectile(animations), stopped(false), slowFactor(0.8f), slowFrames(60)
{
}

VectorArrowClass::VectorArrowClass(const VectorArrowClass& other)
    : DozeroProjectile(other), stopped(false), slowFactor(0.8f), slowFrames(60)
{
    // ScriptUpdate's IsActive check uses this name.
    SetName("vectorarrow");
}

// For level 8, k=5 adds 15 and every other k adds 5 (damage 75), k=3 and 6 add 6 slow frames (72),
// and k=4 and 8 each lower slowFactor by 0.05 (0.7). slowFrames stops at 120 and slowFactor stops
// lowering once it is no longer above 0.4.
void VectorArrowClass::SetLevel(int level)
{
    damage = 25.0f;
    slowFrames = 60;
    frameCounter = 40;
    slowFactor = 0.8f;
    for (int k = 1; k <= level; ++k) {
        damage += (k % 5 == 0) ? 15.0f : 5.0f;
        if (k % 3 == 0 && slowFrames < 120)
            slowFrames += 6;
        if (k % 4 == 0 && slowFactor > 0.4f)
            slowFactor -= 0.05f;
    }
}

void VectorArrowClass::OnStart()
{
    stopped = false;
}

void VectorArrowClass::ScriptUpdate(float)
{
    if (!Actors::IsActive(*this, "vectorarrow")) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    HitTest();
    // The counter is decremented before the test, so a fresh 40 destroys the arrow on its 40th
    // active update, and a boss hit's 20 on the 20th after.
    if (--frameCounter == 0)
        Destroy();
    if (stopped)
        return;
    Fly(50.0f);
}

void VectorArrowClass::HitTest()
{
    // A stuck arrow deals no further hits.
    if (stopped)
        return;
    ForEachTouched([this](Quillworks::GameObject& other) {
        if (Actors::MinionNameIndex(other.GetName()) >= 0) {
            if (Minion* minion = FindObjectById<Minion>(other.GetID())) {
                minion->TakeDamage(damage);
                minion->Slow(slowFactor, slowFrames);
                // The push points from the arrow's position to the minion's.
                minion->KnockBack(Math::Vector2D(minion->GetPositionX() - GetPositionX(),
                                                 minion->GetPositionY() - GetPositionY()),
                                  20.0f, 20);
                PlayHitSound();
                Destroy();
            }
        }
        if (Actors::BossNameIndex(other.GetName()) >= 0) {
            if (Boss* boss = FindObjectById<Boss>(other.GetID())) {
                boss->TakeDamage(damage);
                // Zeroing damage means any further boss touched in the same pass, or in later
                // passes, takes nothing.
                damage = 0.0f;
                frameCounter = 20;
                SetVelocity(Math::Vector2D(0.0f, 0.0f));
                stopped = true;
                PlayHitSound();
            }
        }
        if (Actors::IsPlayerName(other.GetName()) && other.GetID() != ownerId) {
            if (PlayerTarget* player = FindObjectById<PlayerTarget>(other.GetID())) {
                player->SlowDown(0.5f, 60);
                PlayHitSound();
                // When the player's partner is near, the arrow keeps flying after slowing them.
                if (!player->PartnerNear())
                    Destroy();
            }
        }
    });
}

void VectorArrowClass::PlayHitSound()
{
    Actors::PlaySound<VectorArrowHitSoundClass>("mvectorarrowhitsound", GetID(), 5, GetPosition());
}
