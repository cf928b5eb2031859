/*
 * Passes level changes and the full-screen switch to the framework's single game instance, and
 * does nothing when GetInstance gives null.
 */
#include "game/KELMIR_LevelChange.h"

#include "framework/Quillworks_Game.h"

namespace LevelChange {

void GoTo(const char* level)
{
    if (Quillworks::Game* game = Quillworks::Game::GetInstance())
        game->GoToLevel(Core::String(level));
}

void Restart()
{
    if (Quillworks::Game* game = Quillworks::Game::GetInstance())
        game->RestartLevel();
}

void ToggleFullScreen()
{
    // Asks for the opposite of the current full-screen state.
    if (Quillworks::Game* game = Quillworks::Game::GetInstance())
        game->ToggleFullScreen(!game->IsFullScreen());
}

} // namespace LevelChange
