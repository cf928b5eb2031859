// Two looping tracks for the juke boxes: a calm menu theme and a driving
// battle theme. Every note that rings past the end of the loop wraps to its
// start, so the loop joins without a gap or a click.
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tools/resgen/Generators.h"
#include "tools/resgen/Synth.h"
#include "tools/resgen/Wav.h"

namespace resgen {

namespace {

// The minor flag chooses the chord's third in render: 3 semitones above the root for minor, 4 for
// major.
struct Chord {
  int root;  // MIDI note of the bass
  bool minor;
};

// chords sets the song's length in bars; melody is read as one flat list of steps, so its timing
// assumes eight tokens per bar.
struct Song {
  double bpm;
  std::vector<Chord> chords;           // one per bar
  std::vector<std::string> melody;     // one string of eight eighth-note steps per bar
  bool driving;                        // drums and running bass
};

// "C#5" -> 73; "." rest -> -1; "-" hold -> -2.
int parseNote(const std::string& tok) {
  // A rest and a hold both return negative values, so render can skip them and still tell them
  // apart.
  if (tok == ".") return -1;
  if (tok == "-") return -2;
  // The table is indexed by the letter's offset from 'A'. For example, "C#5" gives 0 + 1 = 1, then
  // 1 + 12 * 6 = 73, and "Bb4" gives 11 - 1 + 60 = 70.
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  int n = base[std::toupper(tok[0]) - 'A'];
  size_t i = 1;
  if (i < tok.size() && tok[i] == '#') { ++n; ++i; }
  else if (i < tok.size() && tok[i] == 'b') { --n; ++i; }
  // When no digits follow the letter and accidental, std::stoi throws; main reports that as a
  // failed run.
  const int octave = std::stoi(tok.substr(i));
  return n + 12 * (octave + 1);
}

// The bars are joined into one step list, so the i-th token overall starts at i eighth-notes into
// the song.
std::vector<int> steps(const std::vector<std::string>& bars) {
  std::vector<int> out;
  for (const std::string& bar : bars) {
    std::istringstream in(bar);
    std::string tok;
    while (in >> tok) out.push_back(parseNote(tok));
  }
  return out;
}

Buffer render(const Song& song) {
  // At 92 bpm one step is 60 / 92 / 2, about 0.326 s, so 16 bars of 8 steps last about 41.7 s.
  const double step = 60.0 / song.bpm / 2;  // an eighth note
  const int bars = int(song.chords.size());
  Buffer mix = silence(bars * 8 * step);

  // Melody
  const std::vector<int> mel = steps(song.melody);
  for (size_t i = 0; i < mel.size(); ++i) {
    if (mel[i] < 0) continue;
    size_t len = 1;
    while (i + len < mel.size() && mel[i + len] == -2) ++len;
    Tone t;
    t.wave = song.driving ? Wave::Square : Wave::Triangle;
    t.duty = 0.25;
    t.f0 = t.f1 = midiToHz(mel[i]);
    // Sounding 95% of the held length leaves a small gap before the next note.
    t.duration = len * step * 0.95;
    t.amp = song.driving ? 0.16 : 0.30;
    t.attack = 0.01;
    t.shape = 0.7;
    t.vibratoHz = 5.5;
    t.vibratoDepth = 0.004;
    t.lowpassHz = song.driving ? 3500 : 0;
    addToneWrapped(mix, i * step, t);
    if (!song.driving) {  // a soft echo an eighth later
      Tone e = t;
      e.amp *= 0.35;
      // The echo of a note on the last step starts past the loop's end and so wraps to its start.
      addToneWrapped(mix, (i + 1) * step + 0.02, e);
    }
  }

  for (int bar = 0; bar < bars; ++bar) {
    const Chord& c = song.chords[bar];
    const double t0 = bar * 8 * step;
    const int third = c.minor ? 3 : 4;
    // Pad: the chord held through the bar
    for (int iv : {12, 12 + third, 19}) {
      Tone pad;
      pad.wave = Wave::Sine;
      pad.f0 = pad.f1 = midiToHz(c.root + 12 + iv);
      pad.duration = 8 * step;
      pad.amp = song.driving ? 0.05 : 0.07;
      pad.attack = 0.25;
      pad.shape = 0.5;
      addToneWrapped(mix, t0, pad);
    }
    // Arpeggio
    const int arp[] = {0, 7, 12, 12 + third, 19, 12 + third, 12, 7};
    for (int s = 0; s < 8; ++s) {
      Tone a;
      a.wave = Wave::Triangle;
      a.f0 = a.f1 = midiToHz(c.root + 24 + arp[s]);
      a.duration = step * 0.9;
      a.amp = song.driving ? 0.06 : 0.10;
      a.shape = 2.0;
      addToneWrapped(mix, t0 + s * step, a);
    }
    // Bass
    if (song.driving) {
      for (int s = 0; s < 8; ++s) {
        Tone b;
        b.wave = Wave::Saw;
        // Steps 3 and 7 jump an octave above the other bass notes.
        b.f0 = b.f1 = midiToHz(c.root + (s % 4 == 3 ? 12 : 0) + 12);
        b.duration = step * 0.85;
        b.amp = 0.22;
        b.shape = 1.2;
        b.lowpassHz = 600;
        addToneWrapped(mix, t0 + s * step, b);
      }
      // A beat is two steps. The kick falls on beats 0 and 2, and the snare with its tonal body on
      // beats 1 and 3.
      for (int beat = 0; beat < 4; ++beat) {
        const double tb = t0 + beat * 2 * step;
        Tone kick;
        kick.wave = Wave::Sine;
        kick.f0 = 150;
        kick.f1 = 45;
        kick.duration = 0.18;
        kick.amp = 0.55;
        kick.shape = 2.5;
        if (beat % 2 == 0) addToneWrapped(mix, tb, kick);
        if (beat % 2 == 1) {
          Tone snare;
          snare.wave = Wave::Noise;
          snare.duration = 0.16;
          snare.amp = 0.30;
          snare.shape = 3.0;
          snare.lowpassHz = 5000;
          // Each snare gets its own noise seed from bar and beat, so hits differ from each other
          // but are identical on every run.
          snare.seed = unsigned(100 + bar * 4 + beat);
          addToneWrapped(mix, tb, snare);
          Tone body = kick;
          body.f0 = 220;
          body.f1 = 160;
          body.duration = 0.08;
          body.amp = 0.2;
          addToneWrapped(mix, tb, body);
        }
        // A hi-hat sounds on every step; the off-beat one is quieter.
        for (int half = 0; half < 2; ++half) {
          Tone hat;
          hat.wave = Wave::Noise;
          hat.duration = 0.04;
          hat.amp = half ? 0.07 : 0.10;
          hat.shape = 3.0;
          hat.seed = unsigned(500 + bar * 8 + beat * 2 + half);
          addToneWrapped(mix, tb + half * step, hat);
        }
      }
    } else {
      // The calm bass plays two notes per bar, on steps 0 and 4. Each lasts 3.8 steps, so a short
      // gap is left before the next.
      for (int beat : {0, 4}) {
        Tone b;
        b.wave = Wave::Sine;
        b.f0 = b.f1 = midiToHz(c.root);
        b.duration = step * 3.8;
        b.amp = 0.35;
        b.attack = 0.02;
        b.shape = 1.3;
        addToneWrapped(mix, t0 + beat * step, b);
      }
    }
  }
  // Levels are normalized only after every layer has been mixed, so the summed peaks set the
  // scale.
  normalize(mix, 0.7);
  return mix;
}

}  // namespace

// Both songs have 16 bars: the menu theme at 92 bpm with a triangle melody and echo, the battle
// theme at 132 bpm with a square lead and drums.
void generateMusic(Output& out) {
  const Song menu{
      92,
      {{45, true}, {41, false}, {48, false}, {43, false}, {45, true}, {41, false}, {48, false},
       {40, false}, {41, false}, {43, false}, {40, true}, {45, true}, {41, false}, {43, false},
       {40, false}, {45, true}},
      {"E5 - - D5 C5 - A4 -", "C5 - - A4 F4 - A4 C5", "E5 - G5 - E5 - C5 -",
       "D5 - - - B4 - G4 -", "A4 - C5 E5 A5 - G5 E5", "F5 - E5 - C5 - A4 -",
       "G4 - C5 - E5 - D5 C5", "B4 - - - G#4 - - -", "A4 - C5 - F5 - E5 -",
       "D5 - B4 - G4 - D5 -", "E5 - - G5 - - E5 D5", "C5 - - - A4 - - -",
       "F5 - E5 - D5 - C5 -", "D5 - C5 - B4 - G4 -", "G#4 - B4 - E5 - D5 -",
       "C5 - B4 - A4 - - -"},
      false};
  const Song battle{
      132,
      {{38, true}, {34, false}, {36, false}, {33, false}, {38, true}, {34, false}, {36, false},
       {33, false}, {38, true}, {34, false}, {36, false}, {33, false}, {31, true}, {34, false},
       {33, false}, {33, false}},
      {"D5 - F5 - A5 - F5 D5", "F5 - D5 - Bb4 - D5 F5", "E5 - G5 - C6 - G5 E5",
       "C#5 - E5 - A5 - - -", "D5 D5 . D5 F5 - E5 D5", "F5 - - D5 F5 - G5 -",
       "G5 - E5 - C5 - E5 G5", "A5 - - - E5 - C#5 -", "A5 - G5 F5 - E5 F5 -",
       "D5 - - - Bb4 - D5 -", "E5 - F5 G5 - F5 E5 -", "C#5 - - - A4 - - -",
       "G5 - F5 - D5 - Bb4 -", "F5 - D5 - F5 - Bb5 -", "A5 - G5 - F5 - E5 -",
       "C#5 - E5 - A5 - - -"},
      true};
  writeWav(out, "JukeBoxes/JukeBox0/MenuTheme.wav", render(menu));
  writeWav(out, "JukeBoxes/JukeBox1/BattleTheme.wav", render(battle));
}

}  // namespace resgen
