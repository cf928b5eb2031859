#pragma once
#include <string>

#include "tools/resgen/Synth.h"

namespace resgen {
class Output;
// Mono 16-bit PCM WAV at kSampleRate.
void writeWav(Output& out, const std::string& rel, const Buffer& samples);
}  // namespace resgen
