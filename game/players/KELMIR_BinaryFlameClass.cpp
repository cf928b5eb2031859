/*
 * Runs a player's flame shot. SetLevel derives damage, burn and lifetime from the shot level. Each
 * active frame the shot hits what it touches, counts down its life and flies on. Minions take full
 * damage and burn, bosses take half, and players other than the owner are only slowed. Each target
 * struck gets particle sprays, and a small list of target ids keeps a target from getting them
 * twice until the list fills.
 */
#include "game/players/KELMIR_BinaryFlameClass.h"

#include "game/KELMIR_ContentClasses.h"

#include "framework/Quillworks_Random.h"
#include "game/bosses/KELMIR_Boss.h"
#include "game/KELMIR_PlayerTarget.h"
#include "game/players/KELMIR_BinaryFlamePartiHitClass.h"
#include "game/enemies/KELMIR_Minion.h"

#include <cmath>

using Quillworks::FindObject;
using Quillworks::FindObjectById;

KELMIR_DEFINE_GAME_CLASS(BinaryFlameClass)
KELMIR_REGISTER_SPRITE(BinaryFlameClass);

BinaryFlameClass::BinaryFlameClass() : burnFrames(120), burnCap(2.0f), burnPerHit(0.005f)
{
    ClearHitTargets();
}

BinaryFlameClass::BinaryFlameClass(const Actors::AnimationList& animations)
    : DozeroProjectile(animations), burnFrames(120), burnCap(2.0f), burnPerHit(0.005f)
{
    ClearHitTargets();
}

BinaryFlameClass::BinaryFlameClass(const BinaryFlameClass& other)
    : DozeroProjectile(other), burnFrames(120), burnCap(2.0f), burnPerHit(0.005f)
{
    ClearHitTargets();
    // This name is the one ScriptUpdate tests before acting.
    SetName("binaryflame");
}

void BinaryFlameClass::ClearHitTargets()
{
    for (int& id : hitTargets)
        id = -1;
}

// The numbers are joined with no separator: pair 1, master 2, target 37 and owner 5 give
// "binaryflamepartihitb1237_5".
Core::String BinaryFlameClass::SprayName(int pair, int master, int targetId, int ownerId)
{
    return Core::String("binaryflamepartihitb") + IntToString(pair) + IntToString(master) + IntToString(targetId) +
           "_" + IntToString(ownerId);
}

// Every value is rebuilt from its base, so repeated calls do not compound. At level 5 damage is
// 0.08, burnPerHit 0.006, burnFrames 126, burnCap 2.5 and frameCounter 17.
void BinaryFlameClass::SetLevel(int level)
{
    damage = 0.03f;
    burnFrames = 120;
    burnPerHit = 0.005f;
    frameCounter = 15;
    burnCap = 2.0f;
    for (int k = 1; k <= level; ++k) {
        damage += 0.01f;
        if (k % 5 == 0)
            burnPerHit += 0.001f;
        else if (k > 5)
            burnPerHit += 0.0005f;
        if (k % 3 == 0 && burnFrames < 240)
            burnFrames += 6;
        if (k % 5 == 0 && burnCap < 8.0f)
            burnCap += 0.5f;
        if (k % 4 == 0 && frameCounter < 23)
            frameCounter += 2;
    }
    SetCurrentAnimationName(level <= 4 ? "BI_LEVEL1" : "BI_LEVEL2", true);
    SetCurrentFrameIndex(Quillworks::RandomInt(0, 1), true);
}

void BinaryFlameClass::OnStart()
{
    ClearHitTargets();
}

void BinaryFlameClass::ScriptUpdate(float)
{
    // An inactive shot is held still rather than left drifting.
    if (!Actors::IsActive(*this, "binaryflame")) {
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        return;
    }
    HitTest();
    // After SetLevel(0) the shot is destroyed on its 15th active frame.
    if (--frameCounter == 0)
        Destroy();
    Fly(50.0f);
}

void BinaryFlameClass::HitTest()
{
    // One touched object is checked against all three name tests independently.
    ForEachTouched([this](Quillworks::GameObject& other) {
        if (Actors::MinionNameIndex(other.GetName()) >= 0) {
            if (Minion* minion = FindObjectById<Minion>(other.GetID())) {
                minion->TakeDamage(damage);
                minion->AddBurn(burnPerHit, burnFrames, burnCap);
                SpawnHitParticles(minion->GetPosition(), minion->GetID());
            }
        }
        if (Actors::BossNameIndex(other.GetName()) >= 0) {
            if (Boss* boss = FindObjectById<Boss>(other.GetID())) {
                boss->TakeDamage(damage * 0.5f);
                boss->AddBurn(burnPerHit * 0.5f, burnFrames, burnCap);
                SpawnHitParticles(boss->GetPosition(), boss->GetID());
            }
        }
        if (Actors::IsPlayerName(other.GetName()) && other.GetID() != ownerId) {
            if (PlayerTarget* player = FindObjectById<PlayerTarget>(other.GetID())) {
                player->SlowDown(0.5f, 60);
                SpawnHitParticles(player->GetPosition(), player->GetID());
            }
        }
    });
}

// A target already in hitTargets gets no new sprays. Otherwise the last free slot found records
// it.
void BinaryFlameClass::SpawnHitParticles(const Math::Point2D& target, int targetId)
{
    int freeEntry = -1;
    for (int i = 0; i < HitTargetCount; ++i) {
        if (hitTargets[i] == targetId)
            return;
        if (hitTargets[i] == -1)
            freeEntry = i;
    }

    // The angles aim the spray pairs between the flight line and the direction to the target, 5
    // degrees outside each. For flight 0 and a target at 30 degrees on the normal side, up is 35
    // and down is -5. A target at 60 degrees would spread 70 degrees, over 55, so up falls back to
    // 5.
    const Math::Vector2D g = Math::AngleToVector(angle);
    Math::Vector2D m(target.x - GetPositionX(), target.y - GetPositionY());
    const Math::Vector2D normal(-g.y, g.x);
    const float flight = Math::VectorToAngle(g);
    const bool leftOfFlight = normal.Dot(m) > 0.0f;
    m.Normalize();
    float up, down;
    if (leftOfFlight) {
        up = Math::VectorToAngle(m) + 5.0f;
        down = flight - 5.0f;
        if (std::fabs(up - down) > 55.0f)
            up = flight + 5.0f;
    } else {
        up = flight + 5.0f;
        down = Math::VectorToAngle(m) - 5.0f;
        if (std::fabs(up - down) > 55.0f)
            down = flight - 5.0f;
    }

    BinaryFlamePartiHitClass* systems[4];
    bool all = true;
    for (int i = 0; i < 4; ++i) {
        systems[i] = FindObject<BinaryFlamePartiHitClass>(SprayName(i / 2 + 1, i % 2 + 1, targetId, ownerId));
        all = all && systems[i];
    }
    // Existing sprays for this target and owner are re-aimed only when all four are found.
    // Otherwise four new ones are cloned, with even indices from master 1 and odd from master 2.
    if (all) {
        for (int i = 0; i < 4; ++i)
            systems[i]->Aim(GetPosition(), i < 2 ? up : down, targetId);
    } else {
        BinaryFlamePartiHitClass* masters[2] = {FindObject<BinaryFlamePartiHitClass>("mbinaryflamepartihit1"),
                                                FindObject<BinaryFlamePartiHitClass>("mbinaryflamepartihit2")};
        if (masters[0] && masters[1]) {
            for (int i = 0; i < 4; ++i) {
                auto* spray = static_cast<BinaryFlamePartiHitClass*>(masters[i % 2]->Clone());
                spray->SetName(SprayName(i / 2 + 1, i % 2 + 1, targetId, ownerId));
                spray->Aim(GetPosition(), i < 2 ? up : down, targetId);
                Actors::AddToPlayLayer(spray);
            }
        }
    }

    // A full list is wiped and restarts at slot 0, so earlier targets can get sprays again.
    if (freeEntry < 0) {
        ClearHitTargets();
        freeEntry = 0;
    }
    hitTargets[freeEntry] = targetId;
}
