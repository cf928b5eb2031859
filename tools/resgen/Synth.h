#pragma once
// A tiny additive synthesiser: tones with pitch sweeps and decaying
// envelopes mixed into mono float buffers at one sample rate.
#include <vector>

namespace resgen {

constexpr int kSampleRate = 22050;
using Buffer = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Tone {
  Wave wave = Wave::Sine;
  double f0 = 440, f1 = 440;  // frequency glides exponentially from f0 to f1
  double duration = 0.2;      // seconds
  double amp = 0.5;
  double attack = 0.004;      // seconds of linear rise
  double shape = 2.0;         // envelope (1 - t/d)^shape after the attack: ends at zero
  double duty = 0.5;          // square pulse width
  double vibratoHz = 0, vibratoDepth = 0;  // depth as a fraction of the frequency
  double tremoloHz = 0, tremoloDepth = 0;  // depth 0..1
  double lowpassHz = 0;       // one-pole low-pass on this tone; 0 = none
  unsigned seed = 1;          // noise seed
};

Buffer silence(double seconds);
void addTone(Buffer& buffer, double start, const Tone& tone);
// Adds `tone` at `start`; samples past the end wrap to the front, so the
// buffer loops without a gap or a click.
void addToneWrapped(Buffer& buffer, double start, const Tone& tone);
void normalize(Buffer& buffer, double peak);
double midiToHz(double note);

}  // namespace resgen
