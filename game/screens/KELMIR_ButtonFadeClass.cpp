/*
 * Registers ButtonFadeClass so it can be created by name; OnStart sets fade 0 and angle 180, which
 * its update never uses.
 */
#include "game/screens/KELMIR_ButtonFadeClass.h"

#include "core/Core_ClassRegistry.h"

QUILL_REGISTER_CLASS(ButtonFadeClass, "ButtonFadeClass")

void ButtonFadeClass::OnStart()
{
    m_fade = 0;
    m_angle = 180;
}

void ButtonFadeClass::ScriptUpdate(float dt)
{
    (void)dt;
    (void)GetVisible();
}
