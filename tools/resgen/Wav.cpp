/*
 * Builds a mono 16-bit PCM WAV in memory, header then samples, and passes the bytes to Output
 * under the given relative path.
 */
#include "tools/resgen/Wav.h"

#include <algorithm>
#include <cmath>

#include "tools/resgen/Output.h"

namespace resgen {

void writeWav(Output& out, const std::string& rel, const Buffer& samples) {
  const uint32_t dataBytes = uint32_t(samples.size() * 2);
  Bytes b;
  b.tag("RIFF");
  b.u32(36 + dataBytes);
  b.tag("WAVE");
  b.tag("fmt ");
  b.u32(16);
  b.u16(1);  // PCM
  b.u16(1);  // mono
  b.u32(kSampleRate);
  b.u32(kSampleRate * 2);
  b.u16(2);   // block align
  b.u16(16);  // bits
  b.tag("data");
  b.u32(dataBytes);
  for (float s : samples) {
    // Clamping first keeps a sample beyond ±1 from overflowing int16, and 1.0 becomes 32767.
    const double v = std::clamp(double(s), -1.0, 1.0) * 32767.0;
    b.u16(uint16_t(int16_t(std::lround(v))));
  }
  out.bytes(rel, b.data);
}

}  // namespace resgen
