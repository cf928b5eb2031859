#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SoundTest
{

// The fields of a "fmt " chunk; tag 0xFFFE writes the 40-byte extensible form.
struct WavFormat
{
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t channelMask = 0;
    // Wrong values for header checks; negative means "computed".
    int blockAlign = -1;
    int64_t bytesPerSecond = -1;
    bool floatSubFormat = false;
};

std::vector<uint8_t> FormatBody(const WavFormat& format);

// Builds a RIFF/WAVE file chunk by chunk; odd chunks get their pad byte.
class WavBuilder
{
public:
    WavBuilder& Chunk(const std::string& id, const std::vector<uint8_t>& body);
    // A chunk whose size field differs from the bytes that follow.
    WavBuilder& ChunkWithSize(const std::string& id, uint32_t size,
                              const std::vector<uint8_t>& body);
    WavBuilder& Format(const WavFormat& format) { return Chunk("fmt ", FormatBody(format)); }
    WavBuilder& Data(const std::vector<uint8_t>& pcm) { return Chunk("data", pcm); }
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> chunks;
};

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples);
// Interleaved 16-bit sine of `frames` frames; channel c has frequency
// freq * (c + 1) and amplitude amp.
std::vector<int16_t> Sine16(unsigned frames, unsigned channels, double freq, double amp,
                            unsigned rate);

// A plain 16-bit PCM WAV file of the samples.
std::vector<uint8_t> SimpleWav(const std::vector<int16_t>& samples, unsigned channels,
                               unsigned rate);

// A file of a 300 Hz mono tone of `frames` frames, in the temporary directory.
std::string MonoWav(unsigned frames, unsigned rate = 8000);

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::string& path);

// A fresh path in a temporary folder of this program's own, removed when
// the program ends.
std::string TempPath(const std::string& name);

// The 16-bit samples of the "data" chunk of a WAV file (as the wave
// writer of OpenAL Soft leaves it); channel count through `channels`.
std::vector<int16_t> ReadWavSamples16(const std::string& path, unsigned* channels,
                                      unsigned* rate);

double Rms(const int16_t* samples, size_t count);

} // namespace SoundTest
