#pragma once
#include "game/enemies/KELMIR_MinionKind.h"

// The tutorial's dummy: a geometrash that deals no damage and is worth no experience.
class DummytrashClass : public MinionKind<DummytrashClass> {
    KELMIR_GAME_CLASS()
public:
    using MinionKind::MinionKind;
    static Core::Pointer<Machine> CreateStateMachine(DummytrashClass* owner) { return BuildMeleeMachine(owner); }
    static const Kind kind;
};
