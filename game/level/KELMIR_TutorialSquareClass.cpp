#include "game/level/KELMIR_TutorialSquareClass.h"

#include "game/KELMIR_GameServices.h"
#include "game/screens/KELMIR_MenuCursor.h"

void TutorialSquareClass::ScriptUpdate(float dt)
{
    (void)dt;
    GameServices* game = GetGameServices();
    if (m_done || !game || game->GetCurrentLevelIndex() != 0 || game->paused)
        return;
    m_touched = MenuCursor::Touches(this, PlayerName());
    SetCurrentFrameIndex(m_touched ? 1 : 0, false);
    if (m_touched)
        --m_countdown;
    else
        m_countdown = m_hold;
    if (m_countdown <= 0) {
        SetCurrentFrameIndex(2, false);
        m_done = true;
    }
}
