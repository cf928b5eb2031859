#pragma once

#include <cstdio>

#include "core/Core_String.h"

// Opens a sound file given by its engine path (backslashes allowed).
FILE* OpenSoundFile(const Core::String& name, const char* mode);

// Whether a WAV or Ogg Vorbis file opens with a header the sound engine can
// read: what a sound or a stream needs before it plays; a WAV must also hold
// all the samples its header claims. Reads no samples.
bool CanOpenSoundFile(const Core::String& name);
