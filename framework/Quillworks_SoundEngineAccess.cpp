#include "framework/Quillworks_SoundEngineAccess.h"

namespace Quillworks {

namespace {
SoundEngine* s_override = nullptr;
}

SoundEngine* GetFrameworkSoundEngine()
{
    return s_override;
}

void SetSoundEngineOverride(SoundEngine* engine)
{
    s_override = engine;
}

} // namespace Quillworks
