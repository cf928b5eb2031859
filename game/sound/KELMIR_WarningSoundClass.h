/*
 * Declares the warning sound, which plays through PlayWarning and runs its own per-frame update
 * instead of following a requester; OnStart and copies begin idle, and GetState exposes the idle,
 * sounding or paused-while-sounding value.
 */
#pragma once

#include "game/sound/KELMIR_MasterSoundClass.h"

// The boss warning's sound, with its own small pause state.
class WarningSoundClass : public MasterSoundClass {
public:
    WarningSoundClass() : m_state(0) {}
    WarningSoundClass(const Core::String& path, int mode, float intensity, bool loop, float split, bool whole)
        : MasterSoundClass(path, mode, intensity, loop, split, whole), m_state(0)
    {
    }
    WarningSoundClass(const WarningSoundClass& other) : MasterSoundClass(other), m_state(0) {}
    Core::Object* Clone() const override { return new WarningSoundClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(WarningSoundClass); }
    void OnStart() override;
    void ScriptUpdate(float dt) override;
    void PlayWarning(bool restart, int hold);
    int GetState() const { return m_state; }

private:
    int m_state; // 0 idle, 1 sounding, 2 paused while sounding
};
