#pragma once

namespace Sound {
class SoundEngine;
}

namespace Quillworks {

// The sound engine that sound objects and juke boxes play through: one set
// with SetSoundEngineOverride (tools and tests that run without a game),
// else the game's. Null when there is neither.
::Sound::SoundEngine* GetFrameworkSoundEngine();
void SetSoundEngineOverride(::Sound::SoundEngine* engine);

} // namespace Quillworks
