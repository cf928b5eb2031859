/*
 * Resolves which sound engine sound code plays through: a file-level override pointer, once set,
 * takes precedence over the current game's engine, and with neither the result is null.
 */
#include "framework/Quillworks_SoundEngineAccess.h"

#include "framework/Quillworks_EngineAccess.h"

namespace Quillworks {

namespace {
::Sound::SoundEngine* s_override = nullptr;
}

::Sound::SoundEngine* GetFrameworkSoundEngine()
{
    if (s_override)
        return s_override;
    EngineAccess* game = EngineAccess::GetCurrent();
    return game ? game->GetSoundEngine() : nullptr;
}

void SetSoundEngineOverride(::Sound::SoundEngine* engine)
{
    s_override = engine;
}

} // namespace Quillworks
