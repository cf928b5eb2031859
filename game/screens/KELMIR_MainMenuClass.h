#pragma once

#include "framework/Quillworks_Level.h"

// The level "Menu": forgets the checkpoint, and after a minute in the menu
// releases smileys that draw a face.
class MainMenuClass : public Quillworks::Level {
public:
    MainMenuClass() : spawnCooldown(0), smileyCount(0), idleWait(3600) {}
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MainMenuClass); }
    void OnStart() override;
    void OnEnd() override {}
    void ScriptUpdate(float dt) override;
    void SpawnDozero();

    int spawnCooldown;
    int smileyCount;
    int idleWait;
};
