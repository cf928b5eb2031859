/*
 * Declares player 1's pad as its own sprite. It has a hold length and a countdown, both set to 120
 * on construction, copy and OnStart, plus the touched and done flags that its update drives.
 * IsDone exposes the done flag.
 */
#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// Player 1's tutorial pad: done once "dozero1" has stood on it for 120
// frames in a row.
class TutorialSquare1Class : public Quillworks::Sprite {
public:
    TutorialSquare1Class() { Reset(); }
    explicit TutorialSquare1Class(const AnimationList& animations) : Quillworks::Sprite(animations) { Reset(); }
    TutorialSquare1Class(const TutorialSquare1Class& other) : Quillworks::Sprite(other) { Reset(); }
    Core::Object* Clone() const override { return new TutorialSquare1Class(*this); }
    const char* GetClassName() const override;
    int GetSize() const override { return sizeof(TutorialSquare1Class); }
    void OnStart() override { Reset(); }
    void ScriptUpdate(float dt) override;
    bool IsDone() const { return m_done; }

private:
    // Copies also reset, so a clone starts with a full count and not done.
    void Reset()
    {
        m_hold = 120;
        m_countdown = 120;
        m_touched = false;
        m_done = false;
    }
    // Frames still needed on the pad; refilled to m_hold whenever the player steps off.
    int m_countdown;
    int m_hold;
    bool m_touched;
    bool m_done;
};
