/*
 * Each update counts the hold down; PlayForKey plays on a new key or an expired hold, and each
 * call rearms the hold, silencing steady repeats.
 */
#include "game/sound/KELMIR_MenuSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(MenuSoundClass, "MenuSoundClass")
KELMIR_REGISTER_SOUND(MenuSoundClass);

void MenuSoundClass::ScriptUpdate(float dt)
{
    (void)dt;
    if (m_hold > 0)
        --m_hold;
}

void MenuSoundClass::PlayForKey(bool restart, int hold, int key)
{
    if (key != m_lastKey) {
        m_lastKey = key;
        m_hold = 0;
    }
    if (m_hold == 0)
        Play(restart);
    m_hold = hold;
}
