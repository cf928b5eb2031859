#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// The achievement box: every unbroken stay that reaches the target gives
// both players experience; the longest stay is the record.
class Achievement1Class : public Quillworks::Sprite {
public:
    Achievement1Class() : m_stay(0), m_inside(false) {}
    explicit Achievement1Class(const AnimationList& animations)
        : Quillworks::Sprite(animations), m_stay(0), m_inside(false)
    {
    }
    Achievement1Class(const Achievement1Class& other) : Quillworks::Sprite(other), m_stay(0), m_inside(false) {}
    Core::Object* Clone() const override { return new Achievement1Class(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(Achievement1Class); }
    void OnStart() override;
    void ScriptUpdate(float dt) override;

    // One frame of counting; `inside` is whether a player touches the box.
    void Count(bool inside);
    int GetStay() const { return m_stay; }

private:
    void UpdateTexts(bool record, bool target);
    int m_stay;
    bool m_inside;
};
