/*
 * Each script update sets this text to the game's current frame rate as a string; with no game
 * instance it leaves the text unchanged.
 */
#include "game/screens/KELMIR_framerate_text.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_String.h"
#include "framework/Quillworks_Game.h"
#include "game/KELMIR_ContentClasses.h"

QUILL_REGISTER_CLASS(framerate_text, "framerate_text")
KELMIR_REGISTER_TEXT(framerate_text);

void framerate_text::ScriptUpdate(float dt)
{
    (void)dt;
    Quillworks::Game* game = Quillworks::Game::GetInstance();
    if (!game)
        return;
    SetText(Core::DoubleToString(game->GetCurrentFrameRate()));
}
