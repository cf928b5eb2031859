#pragma once
#include "game/KELMIR_MachineKind.h"
#include "game/KELMIR_Machines.h"
#include "game/enemies/KELMIR_Minion.h"

// What every minion class adds to the shared base besides its machine
// (MachineKind): started in CHASE the first time the copy acts. `Self` names
// the class and brings its Kind record, its machine builder and an optional
// ExtraStep run after the machine (the and-not's evasion, the exyournot's
// fade).
template <class Self>
class MinionKind : public MachineKind<Self, Minion> {
public:
    using MachineKind<Self, Minion>::MachineKind;

    void OnStart() override { this->StartMinion(Self::kind); }
    void ScriptUpdate(float dt) override
    {
        this->RunFrame(Self::kind, [this, dt] {
            this->aiMachine->Update(self(), dt);
            self()->ExtraStep();
        });
    }

    void ExtraStep() {}
    // An evasion in progress keeps the minion's own velocity (and-not).
    bool IsEvading() const { return false; }

    // Callbacks of the three machine shapes.
    void DoChase(float) { this->Chase(Self::kind, !this->knockedBack && !self()->IsEvading()); }
    void DoStrike(float) { this->Strike(Self::kind); }
    void DoShot(float) { this->Shoot(Self::kind); }
    void DoHold(float) { this->Hold(!this->knockedBack && !self()->IsEvading()); }
    bool MeleeShouldChase(float) { return this->TargetOutOfRange() || this->attackCooldown != 0; }
    bool MeleeShouldAttack(float) { return this->TargetInRange() && this->attackCooldown == 0; }
    bool RangedShouldChase(float) { return this->TargetOutOfRange() || !this->inArena; }
    bool RangedShouldFire(float) { return this->attackCooldown == 0; }
    bool RangedShouldAttack(float) { return this->TargetInRange() && this->inArena; }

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
