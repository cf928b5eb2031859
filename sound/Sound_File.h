#pragma once

#include <cstdio>

#include "core/Core_String.h"

namespace Sound {

// Opens a sound file given by its engine path (backslashes allowed).
FILE* OpenSoundFile(const Core::String& name, const char* mode);

} // namespace Sound
