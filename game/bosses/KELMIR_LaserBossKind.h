#pragma once
#include "game/bosses/KELMIR_LaserBoss.h"
#include "game/KELMIR_MachineKind.h"

// Machine "AI", saving and copying for one concrete laser boss. `Self`
// brings its Kind and builder.
template <class Self>
class LaserBossKind : public MachineKind<Self, LaserBoss> {
public:
    using MachineKind<Self, LaserBoss>::MachineKind;

    void OnStart() override { this->StartBoss(Self::kind); }
    void ScriptUpdate(float dt) override
    {
        this->RunBoss(Self::kind, [this, dt] { this->aiMachine->Update(static_cast<Self*>(this), dt); });
    }
};
