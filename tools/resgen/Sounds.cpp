// Sound effects: short, distinct, each ending in silence.
#include <functional>
#include <string>

#include "tools/resgen/Generators.h"
#include "tools/resgen/Synth.h"
#include "tools/resgen/Wav.h"

namespace resgen {

namespace {

// Sets only the fields most effects vary. Duty, attack, vibrato, tremolo, low-pass and seed keep
// Tone's defaults until the caller overrides them on the returned copy.
Tone tone(Wave w, double f0, double f1, double dur, double amp, double shape = 2.0) {
  Tone t;
  t.wave = w;
  t.f0 = f0;
  t.f1 = f1;
  t.duration = dur;
  t.amp = amp;
  t.shape = shape;
  return t;
}

// render never reads the pitch for Noise, so f0 = f1 = 1 just gives a flat glide. The seed goes to
// render's Rng, and lowpassHz is the one-pole cutoff applied to the noise.
Tone noise(double dur, double amp, double lowpassHz, unsigned seed, double shape = 2.0) {
  Tone t = tone(Wave::Noise, 1, 1, dur, amp, shape);
  t.lowpassHz = lowpassHz;
  t.seed = seed;
  return t;
}

// Menu sounds come in three flavours: main level, main menu, selection.
Buffer menuSelect(int flavour) {
  Buffer b;
  // flavour indexes these three-entry arrays, so it must be 0, 1 or 2. Flavour 0 gives a 1320 Hz
  // square rising 5% to 1386 Hz over 70 ms. Duty 0.25 matters only for that square.
  const Wave w[] = {Wave::Square, Wave::Triangle, Wave::Sine};
  const double f[] = {1320, 1175, 1480};
  Tone t = tone(w[flavour], f[flavour], f[flavour] * 1.05, 0.07, 0.5, 1.5);
  t.duty = 0.25;
  addTone(b, 0, t);
  return b;
}

Buffer menuValidate(int flavour) {
  Buffer b;
  const double base[] = {72, 74, 76};  // MIDI notes
  const Wave w = flavour == 1 ? Wave::Triangle : Wave::Square;
  // Root, +4 and +7 semitones make a major triad, started 50 ms apart and lasting 0.22, 0.19 and
  // 0.16 s. For flavour 0, MIDI 72, 76 and 79 give about 523, 659 and 784 Hz, and the buffer ends
  // at 0.26 s.
  for (int i = 0; i < 3; ++i) {
    const double n = base[flavour] + (i == 0 ? 0 : i == 1 ? 4 : 7);
    Tone t = tone(w, midiToHz(n), midiToHz(n), 0.22 - i * 0.03, 0.35, 1.6);
    t.duty = 0.3;
    addTone(b, i * 0.05, t);
  }
  return b;
}

Buffer menuBack(int flavour) {
  Buffer b;
  // The second note starts five semitones lower and slides down one more while overlapping the
  // first by 30 ms. For flavour 0 that is 392 Hz, then 294 falling to 277 Hz, ending at 0.21 s.
  const double base[] = {67, 69, 64};
  Tone t1 = tone(Wave::Triangle, midiToHz(base[flavour]), midiToHz(base[flavour]), 0.1, 0.5, 1.4);
  Tone t2 = tone(Wave::Triangle, midiToHz(base[flavour] - 5), midiToHz(base[flavour] - 6), 0.14,
                 0.5, 2.0);
  addTone(b, 0, t1);
  addTone(b, 0.07, t2);
  return b;
}

// Pairs an output name with a generator that runs only when the write loop reaches it.
struct Effect {
  const char* name;
  std::function<Buffer()> make;
};

}  // namespace

void generateSounds(Output& out) {
  // Amplitudes here are only relative, since the loop below rescales every buffer to a 0.8 peak.
  // The menu entries map flavour 0 to the unsuffixed names, 1 to _0 and 2 to _1.
  const Effect effects[] = {
      {"martbombsound",
       [] {
         Buffer b;
         addTone(b, 0, noise(0.9, 0.8, 2500, 11, 1.6));
         addTone(b, 0, tone(Wave::Sine, 180, 40, 0.8, 0.9, 1.5));
         // (i * 5) % 7 steps through 0, 5, 3, 1, 6, 4, so the glides start at 900, 2200, 1680,
         // 1160, 2460 and 1940 Hz while their ends climb from 1200 to 2200 Hz. The last one ends
         // at 0.65 s, inside the 0.9 s noise.
         for (int i = 0; i < 6; ++i)  // colourful sparkles over the blast
           addTone(b, 0.08 + i * 0.09,
                   tone(Wave::Triangle, 900 + 260 * ((i * 5) % 7), 1200 + 200 * i, 0.12, 0.25));
         return b;
       }},
      {"mpaintrockethitsound",
       [] {
         Buffer b;
         addTone(b, 0, noise(0.28, 0.9, 1800, 21, 3.0));
         addTone(b, 0, tone(Wave::Sine, 220, 70, 0.22, 0.8, 2.5));
         return b;
       }},
      {"mtrollvanishsound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Triangle, 300, 1600, 0.4, 0.6, 1.2);
         t.vibratoHz = 18;
         t.vibratoDepth = 0.06;
         addTone(b, 0, t);
         addTone(b, 0.02, noise(0.35, 0.35, 4000, 31, 1.5));
         return b;
       }},
      {"mtrollevadesound1",
       [] {
         Buffer b;
         addTone(b, 0, noise(0.22, 0.6, 3000, 41, 1.2));
         addTone(b, 0, tone(Wave::Sine, 500, 1100, 0.2, 0.5));
         return b;
       }},
      {"mtrollevadesound2",
       [] {
         Buffer b;
         addTone(b, 0, noise(0.22, 0.6, 2000, 42, 1.2));
         addTone(b, 0, tone(Wave::Sine, 1000, 420, 0.2, 0.5));
         return b;
       }},
      {"mtrollevadesound3",
       [] {
         Buffer b;  // a cheeky two-step giggle
         // Three 70 ms square steps, 80 ms apart, each falling 100 Hz: 620 to 520, 710 to 610, 800
         // to 700 Hz.
         for (int i = 0; i < 3; ++i) {
           Tone t = tone(Wave::Square, 620 + i * 90, 520 + i * 90, 0.07, 0.35, 1.5);
           t.duty = 0.3;
           addTone(b, i * 0.08, t);
         }
         addTone(b, 0, noise(0.25, 0.3, 3000, 43, 1.5));
         return b;
       }},
      {"mtrolllasersound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Saw, 1400, 300, 0.25, 0.6, 1.5);
         t.lowpassHz = 5000;
         addTone(b, 0, t);
         return b;
       }},
      {"mbinaryflamesound",
       [] {
         Buffer b;
         addTone(b, 0, noise(0.16, 0.8, 1500, 51, 1.4));
         Tone t = tone(Wave::Square, 140, 110, 0.16, 0.2, 1.4);
         // Tremolo scales the envelope between 1 and 1 - depth, here between 0.2 and 1, sixty
         // times a second.
         t.tremoloHz = 60;
         t.tremoloDepth = 0.8;
         addTone(b, 0, t);
         return b;
       }},
      {"mhealthpacksound",
       [] {
         Buffer b;
         const int notes[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i)
           addTone(b, i * 0.06, tone(Wave::Triangle, midiToHz(notes[i]), midiToHz(notes[i]), 0.18,
                                     0.45, 1.5));
         return b;
       }},
      {"mpaintrocketfiresound",
       [] {
         Buffer b;
         addTone(b, 0, tone(Wave::Sine, 600, 160, 0.16, 0.9, 2.0));
         addTone(b, 0, noise(0.04, 0.5, 6000, 61, 2.0));
         return b;
       }},
      {"mvectorarrowfiresound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Triangle, 420, 900, 0.14, 0.6, 1.8);
         addTone(b, 0, t);
         addTone(b, 0, tone(Wave::Sine, 1800, 2400, 0.06, 0.3, 2));
         return b;
       }},
      {"mvectorarrowhitsound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Square, 2200, 1700, 0.06, 0.4, 2);
         t.duty = 0.2;
         addTone(b, 0, t);
         addTone(b, 0, noise(0.05, 0.4, 5000, 71, 2));
         return b;
       }},
      {"mmathbombactivatesound",
       [] {
         Buffer b;
         for (int i = 0; i < 3; ++i) {
           // Each voice glides up one octave, 12 semitones: 196 to 392, 294 to 587 and 440 to 880
           // Hz. The 50 ms attack replaces the default 4 ms rise.
           Tone t = tone(Wave::Sine, midiToHz(55 + i * 7), midiToHz(67 + i * 7), 0.6, 0.35, 1.2);
           t.vibratoHz = 7;
           t.vibratoDepth = 0.01;
           t.attack = 0.05;
           addTone(b, i * 0.03, t);
         }
         return b;
       }},
      {"mmathbombblocksound",
       [] {
         Buffer b;  // a metallic ping: inharmonic partials
         // Partials at 520, 1435.2 and 2808 Hz, each shorter (0.3, 0.24, 0.18 s) and quieter (0.4,
         // 0.2, 0.133) than the one below.
         const double partials[] = {1.0, 2.76, 5.4};
         for (int i = 0; i < 3; ++i)
           addTone(b, 0, tone(Wave::Sine, 520 * partials[i], 520 * partials[i], 0.3 - i * 0.06,
                              0.4 / (i + 1), 2.5));
         return b;
       }},
      {"mmathbombdeactivatesound",
       [] {
         Buffer b;
         for (int i = 0; i < 2; ++i) {
           // Both voices fall 19 semitones, MIDI 74 to 55 and 69 to 50, the second starting 40 ms
           // later.
           Tone t = tone(Wave::Sine, midiToHz(74 - i * 5), midiToHz(55 - i * 5), 0.5, 0.4, 1.5);
           t.vibratoHz = 9;
           t.vibratoDepth = 0.015;
           addTone(b, i * 0.04, t);
         }
         return b;
       }},
      {"msquarebulletsound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Square, 880, 660, 0.12, 0.45, 1.8);
         addTone(b, 0, t);
         return b;
       }},
      {"mbosslasersound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Saw, 900, 120, 0.5, 0.6, 1.2);
         t.vibratoHz = 30;
         t.vibratoDepth = 0.04;
         t.lowpassHz = 3500;
         addTone(b, 0, t);
         addTone(b, 0, tone(Wave::Sine, 90, 60, 0.45, 0.5, 1.5));
         return b;
       }},
      {"mbombpickupsound",
       [] {
         Buffer b;
         Tone t1 = tone(Wave::Square, midiToHz(79), midiToHz(79), 0.1, 0.35, 1.2);
         Tone t2 = tone(Wave::Square, midiToHz(86), midiToHz(86), 0.2, 0.35, 1.8);
         // The second note, MIDI 86 (about 1175 Hz) above the first's 79 (784 Hz), starts 10 ms
         // before the first ends.
         t1.duty = t2.duty = 0.25;
         addTone(b, 0, t1);
         addTone(b, 0.09, t2);
         return b;
       }},
      {"mgeometrashdrillsound",
       [] {
         Buffer b;
         // A shape below 1 keeps the envelope high for longer before it drops to zero at the end.
         // Halfway through, (1 - 0.5)^0.8 is about 0.57, against 0.25 for the default shape 2.
         Tone t = tone(Wave::Square, 95, 120, 0.4, 0.4, 0.8);
         t.tremoloHz = 28;
         t.tremoloDepth = 0.7;
         t.lowpassHz = 2500;
         addTone(b, 0, t);
         addTone(b, 0, noise(0.4, 0.25, 3000, 81, 0.8));
         return b;
       }},
      {"mmenubacksound", [] { return menuBack(0); }},
      {"mmenuvalidatesound", [] { return menuValidate(0); }},
      {"mmenuselectsound", [] { return menuSelect(0); }},
      {"mmenubacksound_0", [] { return menuBack(1); }},
      {"mmenuvalidatesound_0", [] { return menuValidate(1); }},
      {"mmenuselectsound_0", [] { return menuSelect(1); }},
      {"mmenubacksound_1", [] { return menuBack(2); }},
      {"mmenuvalidatesound_1", [] { return menuValidate(2); }},
      {"mmenuselectsound_1", [] { return menuSelect(2); }},
      {"mcurrentsound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Square, 240, 180, 0.25, 0.45, 1.2);
         t.tremoloHz = 45;
         t.tremoloDepth = 0.9;
         addTone(b, 0, t);
         addTone(b, 0, noise(0.25, 0.35, 7000, 91, 1.2));
         return b;
       }},
      {"mexyourattacksound",
       [] {
         Buffer b;
         Tone t = tone(Wave::Saw, 150, 900, 0.4, 0.5, 0.7);
         t.lowpassHz = 2500;
         t.tremoloHz = 20;
         t.tremoloDepth = 0.5;
         addTone(b, 0, t);
         return b;
       }},
      {"mbosslasersound2",
       [] {
         Buffer b;
         Tone t = tone(Wave::Sine, 300, 1300, 0.45, 0.6, 1.0);
         t.tremoloHz = 16;
         t.tremoloDepth = 0.6;
         addTone(b, 0, t);
         addTone(b, 0, tone(Wave::Triangle, 150, 650, 0.45, 0.3, 1.0));
         return b;
       }},
      {"mwarningsound",
       [] {
         Buffer b;  // two-tone alarm
         for (int i = 0; i < 4; ++i) {
           // Alternates 880 and 660 Hz. Four 0.2 s tones started every 0.22 s leave 20 ms gaps and
           // end at 0.86 s.
           Tone t = tone(Wave::Square, i % 2 ? 660 : 880, i % 2 ? 660 : 880, 0.2, 0.5, 0.6);
           t.duty = 0.5;
           t.lowpassHz = 4000;
           addTone(b, i * 0.22, t);
         }
         return b;
       }},
  };
  for (const Effect& e : effects) {
    Buffer b = e.make();
    // This runs on the full mix, so tones that sum past 1 are scaled down before writeWav clamps
    // samples to ±1.
    normalize(b, 0.8);
    writeWav(out, std::string("Sounds/") + e.name + ".wav", b);
  }
}

}  // namespace resgen
