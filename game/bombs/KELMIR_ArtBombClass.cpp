/*
 * Runs the Art bomb's launcher. On start it fills up to 80 target slots from three scans of nearby
 * enemies. Its one-state machine then spends one slot on each re-entry, firing a homing paint
 * rocket with a trail and a sound. slotsLeft counts down twice, first while collecting and again
 * while firing. The launcher destroys itself when the firing count reaches zero.
 */
#include "game/bombs/KELMIR_ArtBombClass.h"

#include "game/KELMIR_ContentClasses.h"
#include "game/KELMIR_GameRecord.h"

#include "core/Core_File.h"
#include "game/bombs/KELMIR_HomingPaintRocketClass.h"
#include "game/bombs/KELMIR_HomingPaintRocketPartiClass.h"
#include "game/KELMIR_Machines.h"
#include "game/sound/KELMIR_ArtBombSoundClass.h"

KELMIR_DEFINE_GAME_CLASS(ArtBombClass)
KELMIR_REGISTER_SPRITE(ArtBombClass);

ArtBombClass::ArtBombClass() : ownerId(-1), machine(CreateStateMachine(this))
{
    ResetTargets();
}

ArtBombClass::ArtBombClass(const Actors::AnimationList& animations)
    : Quillworks::Sprite(animations), ownerId(-1), machine(CreateStateMachine(this))
{
    ResetTargets();
}

// A clone gets its own machine built from the master's, and it keeps ownerId -1 until SetOwnerId
// is called.
ArtBombClass::ArtBombClass(const ArtBombClass& other)
    : Quillworks::Sprite(other), ownerId(-1), machine(CloneMachine(other.machine))
{
    ResetTargets();
    SetName("artbomb");
}

void ArtBombClass::ResetTargets()
{
    slotsLeft = SlotCount;
    fireCountdown = 0;
    for (int& id : targetIds)
        id = -1;
}

void ArtBombClass::Save(Core::File* file)
{
    Quillworks::Sprite::Save(file);
    machine->Save(file);
}

void ArtBombClass::Load(Core::File* file)
{
    Quillworks::Sprite::Load(file);
    machine->Load(file);
}

void ArtBombClass::OnStart()
{
    ResetTargets();
    for (int pass = 0; pass < ScanPasses; ++pass)
        CollectTargets();
    // CollectTargets used up slotsLeft as it filled slots; resetting it lets FireRocket walk all
    // 80 slots from the first, with the unfilled ones still holding -1.
    slotsLeft = SlotCount;
}

void ArtBombClass::CollectTargets()
{
    // The box reaches 600 units each way, truncated to whole units; the tests are strict, so an
    // enemy exactly on an edge is skipped.
    const int left = static_cast<int>(GetPositionX() - 600.0f), right = static_cast<int>(GetPositionX() + 600.0f);
    const int bottom = static_cast<int>(GetPositionY() - 600.0f), top = static_cast<int>(GetPositionY() + 600.0f);
    std::vector<Quillworks::GameObject*> objects;
    for (int kind = 0; kind < GameRecord::KindCount; ++kind) {
        if (slotsLeft == 0)
            return;
        Quillworks::GetGameObjectsByName(GameRecord::KindName(kind), objects);
        for (Quillworks::GameObject* object : objects) {
            if (slotsLeft == 0)
                return;
            const float x = object->GetPositionX(), y = object->GetPositionY();
            if (left < x && x < right && bottom < y && y < top) {
                // Slots fill in order, and an enemy inside the box is listed again on each pass:
                // four enemies give twelve slots and so twelve rockets.
                targetIds[SlotCount - slotsLeft] = object->GetID();
                --slotsLeft;
            }
        }
    }
}

void ArtBombClass::ScriptUpdate(float dt)
{
    if (!Actors::IsActive(*this, "artbomb"))
        return;
    machine->Update(this, dt);
    if (slotsLeft == 0)
        Destroy();
}

bool ArtBombClass::IsReadyToFire(float)
{
    return fireCountdown == 0;
}

void ArtBombClass::CountDownFire(float)
{
    if (fireCountdown > 0)
        --fireCountdown;
}

void ArtBombClass::FireRocket(float)
{
    if (slotsLeft == 0)
        return;
    // Each call spends one slot whether or not it fires; an empty slot returns before the
    // countdown is set, so the next slot is ready at once.
    const int n = SlotCount - slotsLeft;
    --slotsLeft;
    if (targetIds[n] == -1)
        return;
    auto* rocket = Actors::CloneMaster<HomingPaintRocketClass>("mhomingpaintrocket");
    if (!rocket)
        return;
    rocket->SetOwnerId(ownerId);
    rocket->SetPosition(GetPosition());
    // Rockets fan out by 30 per slot and wrap at 360, so slot 13 starts at 30.
    rocket->SetAngle(static_cast<float>((30 * n) % 360));
    rocket->SetTargetId(targetIds[n]);
    Actors::AddToPlayLayer(rocket);
    if (auto* trail = Actors::CloneMaster<HomingPaintRocketPartiClass>("mhomingpaintrocketparti")) {
        trail->SetPosition(GetPosition());
        trail->rocketId = rocket->GetID();
        Actors::AddToPlayLayer(trail);
    }
    Actors::PlaySound<ArtBombSoundClass>("martbombsound", GetID(), 10, GetPosition());
    fireCountdown = FireInterval;
}
