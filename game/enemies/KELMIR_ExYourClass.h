#pragma once
#include "game/enemies/KELMIR_ChargerMinion.h"

// The charging enemy that laughs as it rushes.
class ExYourClass : public ChargerMinion<ExYourClass> {
    KELMIR_GAME_CLASS()
public:
    using ChargerMinion::ChargerMinion;
    static Core::Pointer<Machine> CreateStateMachine(ExYourClass* owner) { return BuildChargerMachine(owner); }
    static const Kind kind;
    static constexpr const char* chargeTaunt = "Kekekekeke";
};
