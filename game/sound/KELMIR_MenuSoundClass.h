#pragma once

#include "game/sound/KELMIR_MasterSoundClass.h"

// A menu sound: heard once per item the cursor comes to, never paused.
class MenuSoundClass : public MasterSoundClass {
public:
    MenuSoundClass() : m_lastKey(0) {}
    MenuSoundClass(const Core::String& path, int mode, float intensity, bool loop, float split, bool whole)
        : MasterSoundClass(path, mode, intensity, loop, split, whole), m_lastKey(0)
    {
    }
    MenuSoundClass(const MenuSoundClass& other) : MasterSoundClass(other), m_lastKey(0) {}
    Core::Object* Clone() const override { return new MenuSoundClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MenuSoundClass); }
    void ScriptUpdate(float dt) override;
    // Plays when the key changes or no request came for the whole hold.
    void PlayForKey(bool restart, int hold, int key);

private:
    int m_lastKey;
};
