#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// The volume bar "soundbar": shown for a moment, with its frame
// "soundbarbound", whenever the volume keys are used.
class SoundBarClass : public Quillworks::Sprite {
public:
    SoundBarClass() : m_timer(0), m_width(400) {}
    explicit SoundBarClass(const AnimationList& animations) : Quillworks::Sprite(animations), m_timer(0), m_width(400) {}
    SoundBarClass(const SoundBarClass& other) : Quillworks::Sprite(other), m_timer(0), m_width(400) {}
    Core::Object* Clone() const override { return new SoundBarClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(SoundBarClass); }
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    void ChangeVolume(float step);
    float GetTimer() const { return m_timer; }
    // Opacity of the bar and its frame for a display timer value.
    static float OpacityFor(float timer);

private:
    float m_timer;
    float m_width;
};
