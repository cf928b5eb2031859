#include "framework/Quillworks_SoundEngineAccess.h"

#include "framework/Quillworks_Game.h"

namespace Quillworks {

namespace {
SoundEngine* s_override = nullptr;
}

SoundEngine* GetFrameworkSoundEngine()
{
    if (s_override)
        return s_override;
    Game* game = Game::GetInstance();
    return game ? game->GetSoundEngine() : nullptr;
}

void SetSoundEngineOverride(SoundEngine* engine)
{
    s_override = engine;
}

} // namespace Quillworks
