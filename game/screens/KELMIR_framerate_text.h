/*
 * Declares a text object whose ScriptUpdate shows the frame rate; OnStart does nothing, Clone
 * builds a copy through the copy constructor, and GetSize reports this class's own size.
 */
#pragma once

#include "framework/Quillworks_Text.h"

// The HUD text "framerate_txt": the measured frame rate.
class framerate_text : public Quillworks::Text {
public:
    framerate_text() {}
    framerate_text(const Core::String& text, const Core::String& font) : Quillworks::Text(text, font) {}
    framerate_text(const framerate_text& other) : Quillworks::Text(other) {}
    Core::Object* Clone() const override { return new framerate_text(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(framerate_text); }
    void OnStart() override {}
    void ScriptUpdate(float dt) override;
};
