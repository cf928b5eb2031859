#pragma once
#include "core/Core_File.h"
#include "game/KELMIR_Machines.h"
#include "game/enemies/KELMIR_Minion.h"

// What every minion class adds to the shared base: its machine "AI" over
// itself (built without an owner: the minion hands itself to every Update), saved after the sprite, copied with the minion, started in CHASE
// the first time the copy acts. `Self` names the class and brings its Kind
// record, its machine builder and an optional ExtraStep run after the
// machine (the and-not's evasion, the exyournot's fade).
template <class Self>
class MinionKind : public Minion {
public:
    typedef Quillworks::StateMachine<Self> Machine;

    MinionKind() : aiMachine(Self::CreateStateMachine(nullptr)) {}
    explicit MinionKind(const Actors::AnimationList& animations)
        : Minion(animations), aiMachine(Self::CreateStateMachine(nullptr))
    {
    }
    MinionKind(const MinionKind& other) : Minion(other), aiMachine(CloneMachine(other.aiMachine))
    {
        SetName(Self::kind.activeName);
    }

    void Save(Core::File* file) override
    {
        Quillworks::Sprite::Save(file);
        aiMachine->Save(file);
    }
    void Load(Core::File* file) override
    {
        Quillworks::Sprite::Load(file);
        aiMachine->Load(file);
    }
    void OnStart() override { StartMinion(Self::kind); }
    void ScriptUpdate(float dt) override
    {
        RunFrame(Self::kind, [this, dt] {
            aiMachine->Update(self(), dt);
            self()->ExtraStep();
        });
    }

    void ExtraStep() {}
    // An evasion in progress keeps the minion's own velocity (and-not).
    bool IsEvading() const { return false; }

    // Callbacks of the three machine shapes.
    void DoChase(float) { Chase(Self::kind, !knockedBack && !self()->IsEvading()); }
    void DoStrike(float) { Strike(Self::kind); }
    void DoShot(float) { Shoot(Self::kind); }
    void DoHold(float) { Hold(!knockedBack && !self()->IsEvading()); }
    bool MeleeShouldChase(float) { return TargetOutOfRange() || attackCooldown != 0; }
    bool MeleeShouldAttack(float) { return TargetInRange() && attackCooldown == 0; }
    bool RangedShouldChase(float) { return TargetOutOfRange() || !inArena; }
    bool RangedShouldFire(float) { return attackCooldown == 0; }
    bool RangedShouldAttack(float) { return TargetInRange() && inArena; }

    Core::Pointer<Machine> aiMachine;

protected:
    Self* self() { return static_cast<Self*>(this); }
    const Self* self() const { return static_cast<const Self*>(this); }
};

// Melee: ATTACK strikes, CHASE walks at the target.
template <class Self>
Core::Pointer<Quillworks::StateMachine<Self>> BuildMeleeMachine(Self* owner)
{
    return BuildMachine<Self>("AI", owner, 1,
                              {{"ATTACK", nullptr, &Self::DoStrike, nullptr, {{1, &Self::MeleeShouldChase}}},
                               {"CHASE", nullptr, &Self::DoChase, nullptr, {{0, &Self::MeleeShouldAttack}}}});
}

// Ranged: entering ATTACK shoots; ATTACK holds still and re-enters (shooting
// again) whenever the cool-down is over.
template <class Self>
Core::Pointer<Quillworks::StateMachine<Self>> BuildRangedMachine(Self* owner)
{
    return BuildMachine<Self>(
        "AI", owner, 1,
        {{"ATTACK", &Self::DoShot, &Self::DoHold, nullptr, {{1, &Self::RangedShouldChase}, {0, &Self::RangedShouldFire}}},
         {"CHASE", nullptr, &Self::DoChase, nullptr, {{0, &Self::RangedShouldAttack}}}});
}
