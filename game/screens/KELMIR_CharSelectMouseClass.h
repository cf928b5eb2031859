#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// Player 2's cursor in the character selection: point at a portrait, click
// to choose it.
class CharSelectMouseClass : public Quillworks::Sprite {
public:
    CharSelectMouseClass() {}
    explicit CharSelectMouseClass(const AnimationList& animations) : Quillworks::Sprite(animations) {}
    CharSelectMouseClass(const CharSelectMouseClass& other) : Quillworks::Sprite(other) {}
    Core::Object* Clone() const override { return new CharSelectMouseClass(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(CharSelectMouseClass); }
    void OnStart() override {}
    void ScriptUpdate(float dt) override;
};
