#include "framework/Quillworks_SoundEngineAccess.h"

#include "framework/Quillworks_EngineAccess.h"

namespace Quillworks {

namespace {
SoundEngine* s_override = nullptr;
}

SoundEngine* GetFrameworkSoundEngine()
{
    if (s_override)
        return s_override;
    EngineAccess* game = EngineAccess::GetCurrent();
    return game ? game->GetSoundEngine() : nullptr;
}

void SetSoundEngineOverride(SoundEngine* engine)
{
    s_override = engine;
}

} // namespace Quillworks
