#pragma once

#include "core/Core_String.h"

namespace Sound {

class SoundData;

// Encodes a PCM WAV file (8, 16, 24 or 32 bits) as Ogg Vorbis at a variable
// bit rate of the given quality (-0.1 to 1.0). True when the whole file was
// written.
bool ConvertWavToOggFile(const Core::String& wavName, const Core::String& oggName, float quality);

// The quality of a converter preset: 0 to 4 give -0.1, 0.1, 0.4, 0.7 and
// 1.0; anything else 0.4.
float OggQualityForPreset(unsigned preset);

// The serial number the next conversion gives its stream.
int GetNextOggSerialNumber();

// Reads up to `frames` frames from the WAV reader's current position into one
// float plane per channel, in Vorbis channel order. `position` counts the
// frames already read. Returns the frames converted.
int ReadWavAsFloat(SoundData& reader, float** planes, unsigned frames, unsigned position);

} // namespace Sound
