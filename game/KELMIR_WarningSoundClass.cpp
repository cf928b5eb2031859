/*
 * A warning sound that plays only while level 0 runs unpaused; PlayWarning starts it and ignores
 * further requests for `hold` frames, and ScriptUpdate pauses and resumes it.
 */
#include "game/KELMIR_WarningSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/KELMIR_MyGame.h"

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
    // A request that arrives while an earlier hold is counting down is dropped.
    if (m_hold > 0)
        return;
    m_state = 1;
    Play(restart);
    m_hold = hold;
}

void WarningSoundClass::ScriptUpdate(float dt)
{
    (void)dt;
    MyGame* game = GetGame();
    if (!game || game->GetCurrentLevelIndex() != 0 || game->paused) {
        // State 1 lasts only until the next unpaused update; a pause within that frame turns it
        // into 2, so the sound resumes when play returns.
        if (m_state == 1)
            m_state = 2;
        Pause();
        return;
    }
    if (m_hold > 0)
        --m_hold;
    if (m_state == 2) {
        Play(false);
        m_state = 1;
    } else if (m_state == 1) {
        m_state = 0;
    }
}
