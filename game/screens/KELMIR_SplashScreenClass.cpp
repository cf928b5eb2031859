/*
 * Drives the splash level: each frame it tells the SplashSequence whether any key is down, copies
 * the returned opacities onto the four pictures found by name, and changes to "Menu" when the
 * sequence asks.
 */
#include "game/screens/KELMIR_SplashScreenClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Sprite.h"
#include "game/KELMIR_LevelChange.h"
#include "input/Input_Keyboard.h"

QUILL_REGISTER_CLASS(SplashScreenClass, "SplashScreenClass")

void SplashScreenClass::OnStart()
{
    m_sequence.Start();
}

void SplashScreenClass::ScriptUpdate(float dt)
{
    (void)dt;
    Input::Keyboard* keyboard = Input::GetKeyboard();
    UpdateSequence(keyboard && keyboard->AnyKey());
}

void SplashScreenClass::UpdateSequence(bool anyKey)
{
    const SplashSequence::Frame frame = m_sequence.Step(anyKey);
    if (frame.setOpacities) {
        // Names follow the sequence's picture indices; a missing picture is skipped.
        const char* names[SplashSequence::PictureCount] = {"whitescreen", "makerlogo", "blackscreen", "teamlogo"};
        for (int i = 0; i < SplashSequence::PictureCount; ++i)
            if (Quillworks::Sprite* sprite = Quillworks::FindObject<Quillworks::Sprite>(names[i]))
                sprite->SetOpacity(frame.opacity[i]);
    }
    if (frame.requestMenu)
        LevelChange::GoTo("Menu");
}
