/*
 * Runs the pad each frame until it is done. It tests whether its own player touches it and lets
 * StepHeldPad count the hold down.
 */
#include "game/level/KELMIR_TutorialSquareClass.h"

#include "game/KELMIR_ActorSupport.h"
#include "game/screens/KELMIR_MenuCursor.h"

void TutorialSquareClass::ScriptUpdate(float dt)
{
    (void)dt;
    // A finished pad stops updating, so it stays on frame 2.
    if (m_done || !Actors::MainLevelRunning())
        return;
    m_touched = MenuCursor::Touches(this, PlayerName());
    if (StepHeldPad(*this, m_touched, m_countdown, m_hold))
        m_done = true;
}

bool StepHeldPad(Quillworks::Sprite& pad, bool touched, int& countdown, int hold)
{
    pad.SetCurrentFrameIndex(touched ? 1 : 0, false);
    // With hold 120, 119 frames on and one frame off restart the count at 120.
    if (touched)
        --countdown;
    else
        countdown = hold;
    if (countdown > 0)
        return false;
    pad.SetCurrentFrameIndex(2, false);
    return true;
}
