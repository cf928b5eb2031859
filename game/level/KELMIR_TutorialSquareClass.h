#pragma once

#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_ContentClasses.h"

// One frame of a pad that must be stood on for `hold` frames in a row: frame
// 1 while touched, 0 while not (the count starts again), 2 once the count
// runs out; true in that frame.
bool StepHeldPad(Quillworks::Sprite& pad, bool touched, int& countdown, int hold);

// A player's tutorial pad: done once that player has stood on it for 120
// frames in a row.
class TutorialSquareClass : public Quillworks::Sprite {
public:
    TutorialSquareClass() { Reset(); }
    explicit TutorialSquareClass(const AnimationList& animations) : Quillworks::Sprite(animations) { Reset(); }
    TutorialSquareClass(const TutorialSquareClass& other) : Quillworks::Sprite(other) { Reset(); }

    void OnStart() override { Reset(); }
    void ScriptUpdate(float dt) override;
    bool IsDone() const { return m_done; }

protected:
    // The player whose pad this is.
    virtual const char* PlayerName() const = 0;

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
