/*
 * Gives the running framework game as GameServices by a checked cast; null when no game exists or
 * it is not a GameServices.
 */
#include "game/KELMIR_GameServices.h"

GameServices* GetGameServices()
{
    return dynamic_cast<GameServices*>(Quillworks::Game::GetInstance());
}
