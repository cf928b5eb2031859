/*
 * Shows the volume bar and its frame for a countdown after each volume change, fading them and
 * scaling the bar to the master volume. ScriptUpdate counts down one per frame and hides both at
 * zero.
 */
#include "game/screens/KELMIR_SoundBarClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "framework/Quillworks_Game.h"

#include <algorithm>

QUILL_REGISTER_CLASS(SoundBarClass, "SoundBarClass")
KELMIR_REGISTER_SPRITE(SoundBarClass);

void SoundBarClass::OnStart()
{
    m_timer = 0;
    m_width = 400;
}

void SoundBarClass::ChangeVolume(float step)
{
    if (Quillworks::Game* game = Quillworks::Game::GetInstance())
        game->SetMasterVolume(std::min(game->GetMasterVolume() + step, 1.0f));
    // A bar already showing restarts at 40, skipping the fade-in; a hidden one starts at 60.
    m_timer = m_timer > 0 ? 40 : 60;
}

float SoundBarClass::OpacityFor(float timer)
{
    if (timer > 40)
        return 1.0f - (timer - 20.0f) / 40.0f;
    if (timer > 20)
        return 1.0f;
    // Fades out over the last 20 frames: timer 10 gives 0.5.
    return timer / 20.0f;
}

void SoundBarClass::ScriptUpdate(float dt)
{
    (void)dt;
    Quillworks::Sprite* bound = Quillworks::FindObject<Quillworks::Sprite>("soundbarbound");
    if (!bound)
        return;
    if (m_timer <= 0) {
        bound->SetVisible(false);
        SetVisible(false);
        return;
    }
    bound->SetVisible(true);
    SetVisible(true);
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    const float volume = game ? game->GetMasterVolume() : 1.0f;
    SetScaleX(volume);
    // Keeps the left edge fixed: at volume 0.5 the 400-wide bar halves and moves 100 left.
    SetPositionX(-(1.0f - volume) * m_width * 0.5f);
    const float opacity = OpacityFor(m_timer);
    SetOpacity(opacity);
    bound->SetOpacity(opacity);
    m_timer -= 1;
}
