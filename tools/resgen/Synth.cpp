/*
 * Renders a Tone sample by sample into its own buffer, then mixes it into a caller's buffer at a
 * start time. addTone grows that buffer to fit, while addToneWrapped wraps past its end. normalize
 * then rescales a finished mix to a chosen peak.
 */
#include "tools/resgen/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/resgen/Rng.h"

namespace resgen {

Buffer silence(double seconds) { return Buffer(size_t(seconds * kSampleRate + 0.5), 0.0f); }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

namespace {
// Renders a tone into a fresh buffer of its own length.
Buffer render(const Tone& t) {
  const size_t n = size_t(t.duration * kSampleRate);
  Buffer out(n, 0.0f);
  Rng rng(t.seed);
  double phase = 0, lp = 0;
  // One-pole low-pass coefficient. With lowpassHz 0, alpha is 1 and lp copies each sample
  // unfiltered.
  const double alpha = t.lowpassHz > 0 ? 1.0 - std::exp(-2 * M_PI * t.lowpassHz / kSampleRate) : 1;
  for (size_t i = 0; i < n; ++i) {
    const double time = double(i) / kSampleRate;
    const double x = time / t.duration;
    // Exponential glide: halfway through a 300 to 1200 Hz tone, f is 300 * 4^0.5 = 600 Hz.
    double f = t.f0 * std::pow(t.f1 / t.f0, x);
    if (t.vibratoDepth > 0) f *= 1 + t.vibratoDepth * std::sin(2 * M_PI * t.vibratoHz * time);
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    double s = 0;
    switch (t.wave) {
      case Wave::Sine: s = std::sin(2 * M_PI * phase); break;
      case Wave::Square: s = phase < t.duty ? 0.8 : -0.8; break;
      case Wave::Saw: s = 2 * phase - 1; break;
      case Wave::Triangle: s = 4 * std::fabs(phase - 0.5) - 1; break;
      case Wave::Noise: s = rng.uniform() * 2 - 1; break;
    }
    lp += alpha * (s - lp);
    s = lp;
    // The envelope falls to zero at the tone's end. With shape 2, halfway through env is 0.25.
    double env = std::pow(std::max(0.0, 1 - x), t.shape);
    if (time < t.attack) env *= time / t.attack;
    if (t.tremoloDepth > 0)
      env *= 1 - t.tremoloDepth * 0.5 * (1 + std::sin(2 * M_PI * t.tremoloHz * time));
    out[i] = float(s * env * t.amp);
  }
  return out;
}
}  // namespace

void addTone(Buffer& buffer, double start, const Tone& tone) {
  const Buffer b = render(tone);
  const size_t at = size_t(start * kSampleRate);
  // Grows with zeros, so a tone that starts or runs past the current end extends the mix.
  if (buffer.size() < at + b.size()) buffer.resize(at + b.size(), 0.0f);
  for (size_t i = 0; i < b.size(); ++i) buffer[at + i] += b[i];
}

void addToneWrapped(Buffer& buffer, double start, const Tone& tone) {
  const Buffer b = render(tone);
  const size_t n = buffer.size();
  const size_t at = size_t(start * kSampleRate) % n;
  for (size_t i = 0; i < b.size(); ++i) buffer[(at + i) % n] += b[i];
}

void normalize(Buffer& buffer, double peak) {
  float maxAbs = 0;
  for (float s : buffer) maxAbs = std::max(maxAbs, std::fabs(s));
  // A silent buffer has no peak to scale and is left as it is.
  if (maxAbs <= 0) return;
  const float k = float(peak / maxAbs);
  for (float& s : buffer) s *= k;
}

}  // namespace resgen
