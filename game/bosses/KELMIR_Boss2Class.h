#pragma once
#include "game/bosses/KELMIR_LaserBossKind.h"

// The boss of level 10: the first boss's fight with a spiral of 100 lasers before each aimed volley.
class Boss2Class : public LaserBossKind<Boss2Class> {
    KELMIR_GAME_CLASS()
public:
    using LaserBossKind::LaserBossKind;
    static Core::Pointer<Machine> CreateStateMachine(Boss2Class* owner);
    static const Kind kind;
};
