#include "framework/Quillworks_SoundEngineAccess.h"

#include "framework/Quillworks_Game.h"

namespace Quillworks {

namespace {
::Sound::SoundEngine* s_override = nullptr;
}

::Sound::SoundEngine* GetFrameworkSoundEngine()
{
    if (s_override)
        return s_override;
    Game* game = Game::GetInstance();
    return game ? game->GetSoundEngine() : nullptr;
}

void SetSoundEngineOverride(::Sound::SoundEngine* engine)
{
    s_override = engine;
}

} // namespace Quillworks
