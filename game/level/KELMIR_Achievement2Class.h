/*
 * Declares the growing achievement box; Reset zeroes the growth and the detection box and sets the
 * speed, and OnStart then builds the box around the position.
 */
#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// A box that moves and stretches as it goes; placed as a master, never cloned.
class Achievement2Class : public Quillworks::Sprite {
public:
    Achievement2Class() { Reset(); }
    explicit Achievement2Class(const AnimationList& animations) : Quillworks::Sprite(animations) { Reset(); }
    Achievement2Class(const Achievement2Class& other);
    Core::Object* Clone() const override { return new Achievement2Class(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(Achievement2Class); }
    void OnStart() override;
    void ScriptUpdate(float dt) override;

private:
    void Reset();
    // Current X scale; growing and moving stop once it reaches 15.
    float m_growth;
    int m_direction;
    float m_right, m_top, m_left, m_bottom;
    bool m_inside;
    float m_speed;
};
