#pragma once

#include "framework/Quillworks_Level.h"
#include "game/screens/KELMIR_MenuDozeroClass.h"

// The level "Menu": forgets the checkpoint, and after a minute in the menu
// releases smileys that draw a face.
class MainMenuClass : public Quillworks::Level, public SmileyMenu {
public:
    MainMenuClass() : spawnCooldown(0), smileyCount(0), idleWait(3600) {}
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MainMenuClass); }
    void OnStart() override;
    void OnEnd() override {}
    void ScriptUpdate(float dt) override;
    void SpawnDozero();
    void SmileyGone() override { --smileyCount; }
    bool IsWaiting() const override { return idleWait != 0; }

    int spawnCooldown;
    int smileyCount;
    int idleWait;
};
