// Sounds and music: every WAV the content names parses the way the sound
// reader takes it, effects start and end quietly, music is long enough to be
// streamed and loops without a jump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/ResourceFiles.h"

namespace {

using restest::le16;
using restest::le32;

struct Wav {
  bool ok = false;
  std::string error;
  unsigned channels = 0, rate = 0, bits = 0, blockAlign = 0, avgBytes = 0;
  std::vector<int16_t> samples;  // first channel
  uint32_t dataBytes = 0;
};

bool tagIs(const std::vector<uint8_t>& b, size_t at, const char* tag) {
  return b.size() >= at + 4 && std::memcmp(&b[at], tag, 4) == 0;
}

Wav parseWav(const std::vector<uint8_t>& b) {
  Wav w;
  if (b.size() < 12 || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "WAVE")) {
    w.error = "no RIFF/WAVE header";
    return w;
  }
  if (le32(b, 4) != b.size() - 8) {
    w.error = "RIFF size does not match the file";
    return w;
  }
  bool fmt = false, data = false;
  size_t dataAt = 0;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = le32(b, at + 4);
    if (at + 8 + size > b.size()) {
      w.error = "chunk runs past the end";
      return w;
    }
    if (tagIs(b, at, "fmt ")) {
      if (size < 16 || le16(b, at + 8) != 1) {
        w.error = "not plain PCM";
        return w;
      }
      w.channels = le16(b, at + 10);
      w.rate = le32(b, at + 12);
      w.avgBytes = le32(b, at + 16);
      w.blockAlign = le16(b, at + 20);
      w.bits = le16(b, at + 22);
      fmt = true;
    } else if (tagIs(b, at, "data")) {
      w.dataBytes = size;
      dataAt = at + 8;
      data = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!fmt || !data) {
    w.error = "missing fmt or data chunk";
    return w;
  }
  if (w.bits != 16 || (w.channels != 1 && w.channels != 2) ||
      w.blockAlign != w.channels * 2 || w.avgBytes != w.rate * w.blockAlign ||
      w.dataBytes % w.blockAlign != 0) {
    w.error = "inconsistent format fields";
    return w;
  }
  for (size_t i = 0; i < w.dataBytes; i += w.blockAlign)
    w.samples.push_back(int16_t(le16(b, dataAt + i)));
  w.ok = true;
  return w;
}

const char* const kEffects[] = {
    "martbombsound", "mpaintrockethitsound", "mtrollvanishsound", "mtrollevadesound1",
    "mtrollevadesound2", "mtrollevadesound3", "mtrolllasersound", "mbinaryflamesound",
    "mhealthpacksound", "mpaintrocketfiresound", "mvectorarrowfiresound", "mvectorarrowhitsound",
    "mmathbombactivatesound", "mmathbombblocksound", "mmathbombdeactivatesound",
    "msquarebulletsound", "mbosslasersound", "mbombpickupsound", "mgeometrashdrillsound",
    "mmenubacksound", "mmenuvalidatesound", "mmenuselectsound", "mcurrentsound",
    "mexyourattacksound", "mbosslasersound2", "mwarningsound",
    // Menu and character selection have their own files of the same names.
    "mmenuselectsound_0", "mmenuvalidatesound_0", "mmenubacksound_0", "mmenuselectsound_1",
    "mmenuvalidatesound_1", "mmenubacksound_1"};

// Sounds at or above this many data bytes are streamed instead of loaded.
constexpr uint32_t kStreamThreshold = 262144;

TEST(SoundEffects, ParseStartAndEndQuietly) {
  for (const char* name : kEffects) {
    const std::string path = std::string("Sounds/") + name + ".wav";
    const Wav w = parseWav(restest::readFile(path));
    ASSERT_TRUE(w.ok) << path << ": " << w.error;
    EXPECT_GT(w.samples.size(), w.rate / 50) << path << " is too short to hear";
    EXPECT_LT(w.samples.size(), size_t(w.rate) * 2) << path << " is long for an effect";
    EXPECT_LT(w.dataBytes, kStreamThreshold) << path;
    EXPECT_LT(std::abs(w.samples.front()), 1200) << path << " starts with a click";
    EXPECT_LT(std::abs(w.samples.back()), 1200) << path << " ends with a click";
    int peak = 0;
    for (int16_t s : w.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000) << path << " is nearly silent";
  }
}

TEST(SoundEffects, AreDistinct) {
  std::vector<std::vector<int16_t>> seen;
  for (const char* name : kEffects) {
    const Wav w = parseWav(restest::readFile(std::string("Sounds/") + name + ".wav"));
    ASSERT_TRUE(w.ok) << name;
    for (const auto& other : seen) EXPECT_NE(other, w.samples) << name << " repeats another sound";
    seen.push_back(w.samples);
  }
}

// One track per juke box folder, as the levels expect.
const char* const kTracks[] = {"JukeBoxes/JukeBox0/MenuTheme.wav",
                               "JukeBoxes/JukeBox1/BattleTheme.wav"};

TEST(Music, IsStreamedAndLoopsSmoothly) {
  for (const char* path : kTracks) {
    const Wav w = parseWav(restest::readFile(path));
    ASSERT_TRUE(w.ok) << path << ": " << w.error;
    EXPECT_GE(w.dataBytes, kStreamThreshold) << path;
    EXPECT_LT(w.dataBytes, 6u * 1024 * 1024) << path;
    // The jump from the last sample back to the first is no bigger than the
    // largest step inside the track and, as drum hits make the largest step
    // big, no bigger than an ordinary one either.
    ASSERT_GE(w.samples.size(), 2u) << path;
    std::vector<int> steps;
    for (size_t i = 1; i < w.samples.size(); ++i) steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
    const int wrap = std::abs(w.samples.front() - w.samples.back());
    EXPECT_LE(wrap, *std::max_element(steps.begin(), steps.end())) << path;
    const auto ordinary = steps.begin() + steps.size() * 99 / 100;
    std::nth_element(steps.begin(), ordinary, steps.end());
    EXPECT_LE(wrap, *ordinary) << path;
    EXPECT_GT(w.samples.size(), size_t(w.rate) * 20) << path << " loops too often";
  }
}

TEST(WavParser, RejectsBrokenFiles) {
  // The checks above rest on this parser noticing damage.
  std::vector<uint8_t> good = restest::readFile("Sounds/mmenuselectsound.wav");
  ASSERT_TRUE(parseWav(good).ok);
  auto truncated = good;
  truncated.resize(truncated.size() - 7);
  EXPECT_FALSE(parseWav(truncated).ok);
  auto badTag = good;
  badTag[8] = 'X';
  EXPECT_FALSE(parseWav(badTag).ok);
  auto badAlign = good;
  badAlign[32] = 3;  // block align
  EXPECT_FALSE(parseWav(badAlign).ok);
}

}  // namespace
