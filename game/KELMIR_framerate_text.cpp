/*
 * Shows the engine's current frame rate as text, rewritten on every update.
 */
#include "game/KELMIR_framerate_text.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_Game.h"
#include "game/KELMIR_ContentClasses.h"

#include <cstdio>

QUILL_REGISTER_CLASS(framerate_text, "framerate_text")
KELMIR_REGISTER_TEXT(framerate_text);

void framerate_text::ScriptUpdate(float dt)
{
    (void)dt;
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    if (!game)
        return;
    char buffer[64];
    // snprintf stops at 63 characters plus the terminator, so very long output is cut rather than
    // written past the buffer.
    std::snprintf(buffer, sizeof(buffer), "%.16lf", game->GetCurrentFrameRate());
    SetText(buffer);
}
