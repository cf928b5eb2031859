/*
 * Counts a hold from either player on the monster pad. Each finished 60-frame hold spawns one
 * practice enemy through the running Level0Class, and then a cooldown pauses the pad.
 */
#include "game/level/KELMIR_TutorialSquareMonsterClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/level/KELMIR_Level0Class.h"
#include "game/level/KELMIR_TutorialSquareClass.h"
#include "game/screens/KELMIR_MenuCursor.h"
#include "game/KELMIR_ActorSupport.h"

QUILL_REGISTER_CLASS(TutorialSquareMonsterClass, "TutorialSquareMonsterClass")
KELMIR_REGISTER_SPRITE(TutorialSquareMonsterClass);

void TutorialSquareMonsterClass::ScriptUpdate(float dt)
{
    (void)dt;
    // The cooldown runs m_countdown from 60 down to 0 and leaves it at 0. A player still standing
    // there then spawns on the very next frame, so spawns come 61 frames apart.
    if (m_cooling) {
        if (--m_countdown <= 0)
            m_cooling = false;
        return;
    }
    if (!Actors::MainLevelRunning())
        return;
    m_touched = MenuCursor::Touches(this, "dozero1") || MenuCursor::Touches(this, "dozero2");
    if (StepHeldPad(*this, m_touched, m_countdown, m_hold)) {
        m_cooling = true;
        // Nothing spawns when the running main level is not a Level0Class.
        if (Level0Class* level = dynamic_cast<Level0Class*>(Actors::CurrentMainLevel()))
            level->SpawnDummytrash(-12, -309);
        m_countdown = m_hold;
    }
}
