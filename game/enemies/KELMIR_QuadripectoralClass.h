#pragma once
#include "game/enemies/KELMIR_MinionKind.h"

// The slow ranged enemy: stands in range inside the arena and shoots square bullets.
class QuadripectoralClass : public MinionKind<QuadripectoralClass> {
    KELMIR_GAME_CLASS()
public:
    using MinionKind::MinionKind;
    static Core::Pointer<Machine> CreateStateMachine(QuadripectoralClass* owner) { return BuildRangedMachine(owner); }
    static const Kind kind;
};
