#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// The main level's cursor "mouse", which player 2 aims at: the mouse in
// world coordinates around the camera.
class MouseClass : public Quillworks::Sprite {
public:
    MouseClass() : m_mouseX(0), m_mouseY(0) {}
    explicit MouseClass(const AnimationList& animations) : Quillworks::Sprite(animations), m_mouseX(0), m_mouseY(0) {}
    MouseClass(const MouseClass& other) : Quillworks::Sprite(other), m_mouseX(0), m_mouseY(0) {}
    Core::Object* Clone() const override { return new MouseClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(MouseClass); }
    void OnStart() override {}
    void ScriptUpdate(float dt) override;

private:
    int m_mouseX;
    int m_mouseY;
};
