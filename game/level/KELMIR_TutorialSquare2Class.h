#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// Player 2's tutorial pad: done once "dozero2" has stood on it for 120
// frames in a row.
class TutorialSquare2Class : public Quillworks::Sprite {
public:
    TutorialSquare2Class() { Reset(); }
    explicit TutorialSquare2Class(const AnimationList& animations) : Quillworks::Sprite(animations) { Reset(); }
    TutorialSquare2Class(const TutorialSquare2Class& other) : Quillworks::Sprite(other) { Reset(); }
    Core::Object* Clone() const override { return new TutorialSquare2Class(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(TutorialSquare2Class); }
    void OnStart() override { Reset(); }
    void ScriptUpdate(float dt) override;
    bool IsDone() const { return m_done; }

private:
    void Reset()
    {
        m_hold = 120;
        m_countdown = 120;
        m_touched = false;
        m_done = false;
    }
    int m_countdown;
    int m_hold;
    bool m_touched;
    bool m_done;
};
