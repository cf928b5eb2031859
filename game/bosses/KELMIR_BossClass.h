#pragma once
#include "game/bosses/KELMIR_LaserBossKind.h"

// The boss of level 5: chases and strikes, and every 600 frames of chasing fires 100 aimed lasers.
class BossClass : public LaserBossKind<BossClass> {
    KELMIR_GAME_CLASS()
public:
    using LaserBossKind::LaserBossKind;
    static Core::Pointer<Machine> CreateStateMachine(BossClass* owner);
    static const Kind kind;
};
