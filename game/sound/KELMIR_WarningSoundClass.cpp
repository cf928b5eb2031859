/*
 * PlayWarning, refused during a hold, marks the sound as sounding (state 1). Each update outside
 * the main level pauses it and turns 1 into 2; back in the level the hold counts down, and once
 * the voice is no longer heard, state 2 calls Play(false) and returns to 1 while state 1 falls to
 * idle.
 */
#include "game/sound/KELMIR_WarningSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/KELMIR_ActorSupport.h"

QUILL_REGISTER_CLASS(WarningSoundClass, "WarningSoundClass")
KELMIR_REGISTER_SOUND(WarningSoundClass);

void WarningSoundClass::OnStart()
{
    MasterSoundClass::OnStart();
    m_state = 0;
    m_hold = 0;
}

void WarningSoundClass::PlayWarning(bool restart, int hold)
{
    if (m_hold > 0)
        return;
    m_state = 1;
    Play(restart);
    m_hold = hold;
    m_playing = true;
}

void WarningSoundClass::ScriptUpdate(float dt)
{
    (void)dt;
    if (!Actors::MainLevelRunning()) {
        if (m_state == 1)
            m_state = 2;
        Pause();
        return;
    }
    if (m_hold > 0)
        --m_hold;
    // The mark follows the voice, so a warning paused in mid-sound is
    // resumed after the pause rather than left paused.
    if (m_playing && !IsPlaying())
        m_playing = false;
    if (m_playing)
        return;
    if (m_state == 2) {
        Play(false);
        m_state = 1;
        m_playing = true;
    } else if (m_state == 1) {
        m_state = 0;
    }
}
