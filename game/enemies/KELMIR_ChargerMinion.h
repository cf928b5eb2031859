/*
 * Adds a charge to the melee minion machine. While chasing, a target strictly between 100 and 200
 * units away and a spent cooldown start a 30-frame rush at speed 20, with the minion in the
 * record's no-contact list. Ending the charge stops it, takes it off the list and sets a 600-frame
 * cooldown that counts down only in chase frames. Each subclass supplies the kind row and a charge
 * taunt, which may be null.
 */
#pragma once
#include "game/KELMIR_GameRecord.h"
#include "game/enemies/KELMIR_MinionKind.h"

// The charging minions: melee, plus a straight rush at 20 toward where the
// target stood when it was 100 to 200 units away, passing through
// everything for 30 frames; then the charge rests 600 chase frames.
template <class Self>
class ChargerMinion : public MinionKind<Self> {
public:
    using MinionKind<Self>::MinionKind;

    void OnStart() override
    {
        // The charge fields are reset before the minion start-up runs.
        chargeTimer = chargeCooldown = 0;
        chargeInterval = 600;
        MinionKind<Self>::OnStart();
    }

    void DoChase(float dt)
    {
        MinionKind<Self>::DoChase(dt);
        if (chargeCooldown > 0)
            --chargeCooldown;
    }
    void ChargeStart(float)
    {
        // The direction is fixed when the charge starts, so the rush does not steer after the
        // target.
        const Math::Vector2D u = this->TowardTarget();
        this->SetVelocity(Math::Vector2D(u.x * 20.0f, u.y * 20.0f));
        chargeTimer = 30;
        Actors::Record().AddNoContactObject(this->GetID());
        if (Self::chargeTaunt)
            this->RollSpeech(Self::chargeTaunt, 180);
    }
    void ChargeCount(float)
    {
        if (chargeTimer > 0)
            --chargeTimer;
    }
    void ChargeEnd(float)
    {
        chargeCooldown = chargeInterval;
        this->SetVelocity(Math::Vector2D(0.0f, 0.0f));
        // The id leaves the no-contact list here; Enemy::Destroy also removes it if the charge is
        // cut short.
        Actors::Record().RemoveNoContactObject(this->GetID());
    }
    bool ChargeOver(float) { return chargeTimer == 0; }
    bool ShouldCharge(float)
    {
        const float d = this->DistanceToTarget();
        return d > 100.0f && d < 200.0f && chargeCooldown == 0;
    }

    // States are indexed 0 CHARGE, 1 ATTACK, 2 CHASE; each transition pairs a state index with the
    // test that leads there.
    static Core::Pointer<Quillworks::StateMachine<Self>> BuildChargerMachine(Self* owner)
    {
        typedef Self M;
        return BuildMachine<M>(
            "AI", owner, 2,
            {{"CHARGE", &M::ChargeStart, &M::ChargeCount, &M::ChargeEnd, {{2, &M::ChargeOver}}},
             {"ATTACK", nullptr, &M::DoStrike, nullptr, {{2, &M::MeleeShouldChase}}},
             {"CHASE", nullptr, &M::DoChase, nullptr, {{1, &M::MeleeShouldAttack}, {0, &M::ShouldCharge}}}});
    }

    int chargeTimer = 0;
    int chargeCooldown = 0;
    int chargeInterval = 600;
};
