#include "game/level/KELMIR_TutorialSquare2Class.h"

#include "core/Core_ClassRegistry.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_GameServices.h"

QUILL_REGISTER_CLASS(TutorialSquare2Class, "TutorialSquare2Class")
KELMIR_REGISTER_SPRITE(TutorialSquare2Class);

void TutorialSquare2Class::ScriptUpdate(float dt)
{
    (void)dt;
    GameServices* game = GetGameServices();
    if (m_done || !game || game->GetCurrentLevelIndex() != 0 || game->paused)
        return;
    m_touched = MenuCursor::Touches(this, "dozero2");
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
