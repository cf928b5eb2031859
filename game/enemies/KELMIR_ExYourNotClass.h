#pragma once
#include "game/enemies/KELMIR_ChargerMinion.h"

// The charging enemy that fades out and back in without pause (a 161-frame
// cycle); only its picture and health bar fade, it can still be hit.
class ExYourNotClass : public ChargerMinion<ExYourNotClass> {
    KELMIR_GAME_CLASS()
public:
    using ChargerMinion::ChargerMinion;
    static Core::Pointer<Machine> CreateStateMachine(ExYourNotClass* owner) { return BuildChargerMachine(owner); }
    static const Kind kind;
    static constexpr const char* chargeTaunt = nullptr;

    void OnStart() override;
    // The fade step, run after the machine.
    void ExtraStep();

    int fadeTimer = 0;
};
