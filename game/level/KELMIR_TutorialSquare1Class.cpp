#include "game/level/KELMIR_TutorialSquare1Class.h"

#include "core/Core_ClassRegistry.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_GameServices.h"

QUILL_REGISTER_CLASS(TutorialSquare1Class, "TutorialSquare1Class")
KELMIR_REGISTER_SPRITE(TutorialSquare1Class);

void TutorialSquare1Class::ScriptUpdate(float dt)
{
    (void)dt;
    GameServices* game = GetGameServices();
    if (m_done || !game || game->GetCurrentLevelIndex() != 0 || game->paused)
        return;
    m_touched = MenuCursor::Touches(this, "dozero1");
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
