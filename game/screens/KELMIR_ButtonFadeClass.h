#pragma once

#include "framework/Quillworks_Sprite.h"

// A menu sprite that no level places: it exists as a registered class, so
// a saved file or a script can still create one by name.
class ButtonFadeClass : public Quillworks::Sprite {
public:
    ButtonFadeClass() : m_fade(0), m_angle(0) {}
    ButtonFadeClass(const ButtonFadeClass& other) : Quillworks::Sprite(other), m_fade(0), m_angle(0) {}
    Core::Object* Clone() const override { return new ButtonFadeClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(ButtonFadeClass); }
    void OnStart() override;
    void ScriptUpdate(float dt) override;

private:
    int m_fade;
    int m_angle;
};
