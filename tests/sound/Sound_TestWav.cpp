/*
 * Builds WAV files for the sound tests and reads back the 16-bit output the wave writer leaves. A
 * tone goes from Sine16 to Pcm16 bytes, then into a WavBuilder. Format and Data append chunks
 * through ChunkWithSize, and Bytes wraps them in the RIFF header. WriteFile stores the result at a
 * TempPath, and MonoWav chains this whole path. All multi-byte fields are written and read
 * little-endian through Put16, Put32 and Get32. ReadWavSamples16 walks the chunks of a file to
 * find "fmt " and "data".
 */
#include "sound/Sound_TestWav.h"

#include "TempFolder.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

namespace SoundTest
{
namespace
{
// Writes the low 16 bits low byte first; 0x1234 becomes 34 12, and higher bits are dropped by the
// casts.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Low half first, so 0x12345678 becomes 78 56 34 12.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

uint32_t Get32(const uint8_t* p)
{
    // p[3] is widened before the shift because a byte promotes to int, where 0x80 shifted left by
    // 24 would not fit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
} // namespace

std::vector<uint8_t> FormatBody(const WavFormat& f)
{
    std::vector<uint8_t> body;
    // A negative field means "compute": mono 16-bit gives 1 * 2 = 2 bytes per frame, and at 8000
    // Hz, 16000 bytes per second.
    const uint32_t align =
        f.blockAlign >= 0 ? static_cast<uint32_t>(f.blockAlign) : f.channels * (f.bits / 8u);
    const uint32_t perSecond =
        f.bytesPerSecond >= 0 ? static_cast<uint32_t>(f.bytesPerSecond) : f.rate * align;
    Put16(body, f.tag);
    Put16(body, f.channels);
    Put32(body, f.rate);
    Put32(body, perSecond);
    Put16(body, align);
    Put16(body, f.bits);
    // The extensible form adds 22 bytes of extension after the 16 plain bytes, and the 16-byte
    // block closes the 40-byte body.
    if (f.tag == 0xFFFE)
    {
        Put16(body, 22);
        Put16(body, f.bits);
        Put32(body, f.channelMask);
        const uint8_t pcm[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        body.insert(body.end(), pcm, pcm + 16);
        if (f.floatSubFormat)
            body[24] = 0x03;
    }
    return body;
}

WavBuilder& WavBuilder::Chunk(const std::string& id, const std::vector<uint8_t>& body)
{
    return ChunkWithSize(id, static_cast<uint32_t>(body.size()), body);
}

WavBuilder& WavBuilder::ChunkWithSize(const std::string& id, uint32_t size,
                                      const std::vector<uint8_t>& body)
{
    // Only the first four characters of the id are written, so the id must have at least four.
    chunks.insert(chunks.end(), id.begin(), id.begin() + 4);
    Put32(chunks, size);
    chunks.insert(chunks.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset and is not counted in the size field.
    if (body.size() % 2 == 1)
        chunks.push_back(0);
    return *this;
}

std::vector<uint8_t> WavBuilder::Bytes() const
{
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the "WAVE" tag (4 bytes) plus all chunks.
    Put32(out, static_cast<uint32_t>(chunks.size() + 4));
    out.insert(out.end(), {'W', 'A', 'V', 'E'});
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> Sine16(unsigned frames, unsigned channels, double freq, double amp,
                            unsigned rate)
{
    // Interleaved: sample i of channel c sits at i * channels + c.
    std::vector<int16_t> out(static_cast<size_t>(frames) * channels);
    for (unsigned i = 0; i < frames; ++i)
        for (unsigned c = 0; c < channels; ++c)
            out[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(
                std::lround(amp * 32767.0 * std::sin(2.0 * M_PI * freq * (c + 1) * i / rate)));
    return out;
}

std::vector<uint8_t> SimpleWav(const std::vector<int16_t>& samples, unsigned channels,
                               unsigned rate)
{
    WavFormat format;
    format.channels = static_cast<uint16_t>(channels);
    format.rate = rate;
    // Header fields other than channels and rate keep WavFormat defaults: tag 1, 16 bits.
    return WavBuilder().Format(format).Data(Pcm16(samples)).Bytes();
}

std::string MonoWav(unsigned frames, unsigned rate)
{
    const std::string path = TempPath("tone.wav");
    // An amplitude of 0.4 peaks near 13107.
    WriteFile(path, SimpleWav(Sine16(frames, 1, 300, 0.4, rate), 1, rate));
    return path;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed write records a fatal failure and returns from this helper only; the calling test
    // goes on.
    ASSERT_TRUE(out.good()) << path;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A missing file yields an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempPath(const std::string& name)
{
    // The fixtures go when the test program ends.
    static const TempFolder folder("snd");
    // The counter keeps paths distinct even when one test asks for the same name twice.
    static int counter = 0;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a test "x" stands in; a '/' in a parameterized test's name would otherwise become a
    // directory.
    std::string test = info ? std::string(info->test_suite_name()) + "_" + info->name() : "x";
    for (char& c : test)
        if (c == '/')
            c = '_';
    return folder.File(std::to_string(counter++) + "_" + test + "_" + name);
}

std::vector<int16_t> ReadWavSamples16(const std::string& path, unsigned* channels,
                                      unsigned* rate)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    std::vector<int16_t> samples;
    // Skips the 12-byte RIFF header: "RIFF", size, "WAVE".
    size_t at = 12;
    while (at + 8 <= bytes.size())
    {
        const uint32_t size = Get32(&bytes[at + 4]);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0)
        {
            if (channels)
                *channels = bytes[at + 10] | (bytes[at + 11] << 8);
            if (rate)
                *rate = Get32(&bytes[at + 12]);
        }
        if (std::memcmp(&bytes[at], "data", 4) == 0)
        {
            // The writer may not have fixed the size of a file still open.
            size_t end = at + 8 + size;
            // A size of zero or one running past the file means the rest of the file is read as
            // data.
            if (size == 0 || end > bytes.size())
                end = bytes.size();
            for (size_t i = at + 8; i + 1 < end; i += 2)
                samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
            break;
        }
        // Moves past the header, the body and the pad byte of an odd-sized chunk.
        at += 8 + size + (size & 1);
    }
    return samples;
}

double Rms(const int16_t* samples, size_t count)
{
    // An empty range gives 0 and avoids dividing by zero.
    if (count == 0)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / count);
}

} // namespace SoundTest
