#pragma once
#include "game/enemies/KELMIR_MinionKind.h"

// The electric ranged enemy: stands in range inside the arena and fires currents that hold a player still.
class AndClass : public MinionKind<AndClass> {
    KELMIR_GAME_CLASS()
public:
    using MinionKind::MinionKind;
    static Core::Pointer<Machine> CreateStateMachine(AndClass* owner) { return BuildRangedMachine(owner); }
    static const Kind kind;
};
