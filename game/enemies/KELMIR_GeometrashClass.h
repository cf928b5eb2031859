#pragma once
#include "game/enemies/KELMIR_MinionKind.h"

// The plain melee enemy: walks straight at the nearer player and strikes it when close.
class GeometrashClass : public MinionKind<GeometrashClass> {
    KELMIR_GAME_CLASS()
public:
    using MinionKind::MinionKind;
    static Core::Pointer<Machine> CreateStateMachine(GeometrashClass* owner) { return BuildMeleeMachine(owner); }
    static const Kind kind;
};
