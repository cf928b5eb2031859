#pragma once

#include "core/Core_String.h"

namespace Sound {

// Whether a WAV or Ogg Vorbis file opens with a header the sound engine can
// read: what a sound or a stream needs before it plays; a WAV must also hold
// all the samples its header claims. Reads no samples.
bool CanOpenSoundFile(const Core::String& name);

} // namespace Sound
