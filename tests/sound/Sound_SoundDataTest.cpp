/*
 * Tests for SoundData: how a file's kind is found from its name, opening WAV files with chunks in
 * any order, refusing malformed headers, choosing an OpenAL format, and reading either whole
 * (LoadAll) or in blocks (Open, PrepareStreamBlock, ReadBlock, Rewind). Each case builds its bytes
 * in memory, writes them to a temporary file and opens that path. The Vorbis tests hold a VorbisOn
 * guard for their whole length, because Ogg reading is a process-wide switch that is off
 * otherwise. Some Ogg files are rewritten page by page with libogg, changing the sample rate or
 * dropping a page, to reach cases an encoder would not produce.
 */
#include "sound/Sound_SoundData.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <AL/alext.h>
#include <ogg/ogg.h>
#include <gtest/gtest.h>

#include "sound/Sound_Converter.h"
#include "sound/Sound_TestWav.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
// Turns Vorbis reading on for a scope and off again when the scope ends, so a test that stops
// early on a failed ASSERT still leaves reading off for the tests after it.
struct VorbisOn
{
    VorbisOn() { EnableVorbisReading(); }
    ~VorbisOn() { DisableVorbisReading(); }
};

std::string WriteWav(const std::vector<uint8_t>& bytes, const std::string& name = "a.wav")
{
    const std::string path = TempPath(name);
    WriteFile(path, bytes);
    return path;
}

std::vector<uint8_t> Bytes(size_t count, uint8_t value = 0x11)
{
    return std::vector<uint8_t>(count, value);
}

// Writes a new rate into the identification header of a stereo Ogg file,
// which opens its first page: type, "vorbis", version, channels, then the
// rate. False when the bytes do not look like that.
bool PatchStereoOggRate(std::vector<uint8_t>& bytes, uint32_t rate)
{
    // Needs the 27 fixed header bytes plus at least one lacing value; bytes[26] is the page's
    // segment count.
    if (bytes.size() < 28)
        return false;
    // The lacing values follow the fixed header, so with one segment the header is 28 bytes and
    // the body starts at offset 28; the body length is the sum of the lacing values.
    const size_t headerLength = 27 + bytes[26];
    ogg_page page;
    page.header = bytes.data();
    page.header_len = static_cast<long>(headerLength);
    page.body = bytes.data() + headerLength;
    page.body_len = 0;
    for (size_t i = 0; i < bytes[26]; ++i)
        page.body_len += bytes[27 + i];
    // The body must reach offset 15 so the rate fits, start with packet type 1 and "vorbis", and
    // hold 2 at offset 11 (after 4 version bytes), the channel count.
    if (page.body_len < 16 || headerLength + static_cast<size_t>(page.body_len) > bytes.size() ||
        std::memcmp(page.body, "\x01vorbis", 7) != 0 || page.body[11] != 2)
        return false;
    // The rate is stored little-endian at body offsets 12 to 15.
    const uint8_t le[4] = {static_cast<uint8_t>(rate), static_cast<uint8_t>(rate >> 8),
                           static_cast<uint8_t>(rate >> 16), static_cast<uint8_t>(rate >> 24)};
    std::memcpy(page.body + 12, le, 4);
    // page.header and page.body point into `bytes`, so the patch lands in the vector; the CRC is
    // recomputed over the changed page so the reader does not drop it as corrupt.
    ogg_page_checksum_set(&page);
    return true;
}

#if defined(__SANITIZE_ADDRESS__)
// True when built with AddressSanitizer, found through GCC's macro or Clang's __has_feature; it
// decides whether the address-space limit below is set.
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The first field of /proc/self/statm is the total program size in pages; times the page size that
// is bytes in use. If the file cannot be read, pages stays 0 and so does the result.
size_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}
} // namespace

// The table shows case does not matter, a dot is not needed ("nodotwav" and "wav" are WAV), an
// unknown ending is a format error and names under three letters cannot be opened.
TEST(SoundDataKind, ByLastThreeLetters)
{
    struct Case
    {
        const char* name;
        int kind;
    } cases[] = {
        {"boom.wav", SOUND_KIND_WAV}, {"BOOM.WAV", SOUND_KIND_WAV}, {"x.Wav", SOUND_KIND_WAV},
        {"nodotwav", SOUND_KIND_WAV}, {"song.Ogg", SOUND_KIND_OGG}, {"song.ogg", SOUND_KIND_OGG},
        {"song.mp3", SOUND_FORMAT_ERROR}, {"av", SOUND_CANNOT_OPEN}, {"", SOUND_CANNOT_OPEN},
        {"wav", SOUND_KIND_WAV},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundData::DetectKind(c.name), c.kind) << c.name;
}

TEST(SoundDataOpen, ReportsCodes)
{
    SoundData sound;
    // Too short a name fails as it did in DetectKind; the .mp3 case has bytes on disk but is
    // refused by its name.
    EXPECT_EQ(sound.Open("ab"), SOUND_CANNOT_OPEN);
    EXPECT_EQ(sound.Open(TempPath("missing.wav")), SOUND_CANNOT_OPEN);
    EXPECT_EQ(sound.Open(WriteWav(Bytes(40), "a.mp3")), SOUND_FORMAT_ERROR);
    EXPECT_TRUE(sound.GetFileName().empty());

    // Starting at 5 shows that ReadBlock writes 0 to the count even when it fails.
    int read = 5;
    EXPECT_EQ(sound.ReadBlock(&read), SOUND_NOT_OPEN);
    EXPECT_EQ(read, 0);
    EXPECT_EQ(sound.Rewind(), SOUND_NOT_OPEN);
    EXPECT_EQ(sound.ChooseFormat(), SOUND_NOT_OPEN);
    // Closing an object that never opened still reports success.
    EXPECT_EQ(sound.Close(), SOUND_OK);
}

TEST(SoundDataWav, ChunksInAnyOrderWithPadding)
{
    // 24000 Hz stereo of 16-bit samples is 24000 × 2 × 2 = 96000 bytes a second, so 9600 bytes of
    // PCM last 0.1 s.
    WavFormat stereo;
    stereo.channels = 2;
    stereo.rate = 24000;
    const std::vector<uint8_t> pcm = Bytes(96000 / 10);

    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"LIST, data, fmt ",
         WavBuilder().Chunk("LIST", Bytes(7)).Data(pcm).Format(stereo).Bytes()},
        {"lower-case ids and odd chunk before fmt",
         WavBuilder().Chunk("junk", Bytes(3)).Chunk("FMT ", FormatBody(stereo)).Chunk("DATA", pcm).Bytes()},
        {"fmt, data, trailing LIST", WavBuilder().Format(stereo).Data(pcm).Chunk("LIST", Bytes(9)).Bytes()},
    };
    for (const Case& c : cases)
    {
        SoundData sound;
        ASSERT_EQ(sound.Open(WriteWav(c.file)), SOUND_OK) << c.what;
        EXPECT_EQ(sound.GetChannels(), 2) << c.what;
        EXPECT_EQ(sound.GetBlockAlign(), 4) << c.what;
        EXPECT_EQ(sound.GetDataSize(), pcm.size()) << c.what;
        EXPECT_EQ(sound.GetAlFormat(), AL_FORMAT_STEREO16) << c.what;
        // The duration comes out right whichever chunk came first.
        EXPECT_DOUBLE_EQ(sound.GetDuration(), pcm.size() / 96000.0) << c.what;
        EXPECT_FALSE(sound.GetFileName().empty());
    }
}

TEST(SoundDataWav, DataOffsetSkipsPadBytes)
{
    // The 5-byte chunk is odd-sized, so one pad byte follows it before the fmt chunk; the tally in
    // the comment below comes out at 58.
    const std::vector<uint8_t> pcm = {1, 2, 3, 4};
    const std::string path =
        WriteWav(WavBuilder().Chunk("odd ", Bytes(5)).Format(WavFormat()).Data(pcm).Bytes());
    SoundData sound;
    ASSERT_EQ(sound.LoadAll(path), SOUND_OK);
    // 12 header + 8 + 5 + 1 pad + 8 + 16 fmt + 8.
    EXPECT_EQ(sound.GetDataOffset(), 58u);
    ASSERT_EQ(sound.GetDataSize(), 4u);
    EXPECT_EQ(0, std::memcmp(sound.GetPcmData(), pcm.data(), 4));
    // LoadAll leaves the file closed once the data has been copied into memory.
    EXPECT_FALSE(sound.IsOpen());
}

TEST(SoundDataWav, RejectsBadHeaders)
{
    WavFormat mono;
    const std::vector<uint8_t> pcm = Bytes(64);
    auto with = [&](WavFormat f) { return WavBuilder().Format(f).Data(pcm).Bytes(); };

    // Each broken header changes one field of an otherwise valid mono format, so only that field
    // can be the reason for the refusal.
    WavFormat zeroAlign = mono;
    zeroAlign.blockAlign = 0;
    WavFormat wrongAlign = mono;
    wrongAlign.blockAlign = 4;
    WavFormat zeroRate = mono;
    zeroRate.bytesPerSecond = 0;
    WavFormat wrongRate = mono;
    wrongRate.bytesPerSecond = 12345;
    WavFormat fourBits = mono;
    fourBits.bits = 4;
    // Block align 1 matches one 4-bit channel rounded up, so the bit depth alone is wrong.
    fourBits.blockAlign = 1;
    WavFormat noChannels = mono;
    noChannels.channels = 0;
    WavFormat floatTag = mono;
    floatTag.tag = 3;
    floatTag.bits = 32;
    WavFormat floatSub = mono;
    floatSub.tag = 0xFFFE;
    floatSub.bits = 32;
    floatSub.channelMask = 4;
    floatSub.floatSubFormat = true;

    // A 46-byte fmt body has a size the reader skips, so this file ends up with no usable fmt
    // chunk.
    std::vector<uint8_t> bigFmt = FormatBody(mono);
    bigFmt.resize(46);
    std::vector<uint8_t> riff = with(mono);
    riff[0] = 'X';
    std::vector<uint8_t> wave = with(mono);
    wave[8] = 'X';

    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"block align 0", with(zeroAlign)},
        {"block align not channels x bytes", with(wrongAlign)},
        {"zero bytes per second", with(zeroRate)},
        {"bytes per second inconsistent", with(wrongRate)},
        {"4-bit samples", with(fourBits)},
        {"no channels", with(noChannels)},
        {"float tag", with(floatTag)},
        {"extensible float sub-format", with(floatSub)},
        {"46-byte fmt is skipped", WavBuilder().Chunk("fmt ", bigFmt).Data(pcm).Bytes()},
        {"no data chunk", WavBuilder().Format(mono).Bytes()},
        {"no fmt chunk", WavBuilder().Data(pcm).Bytes()},
        {"bad RIFF tag", riff},
        {"bad WAVE tag", wave},
        {"shorter than the RIFF header", {'R', 'I', 'F', 'F', 0, 0}},
        {"fmt cut off by the end of the file",
         WavBuilder().Data(pcm).ChunkWithSize("fmt ", 16, Bytes(6)).Bytes()},
    };
    // Every case must fail the same way and leave nothing behind: the object is closed and keeps
    // no file name.
    for (const Case& c : cases)
    {
        SoundData sound;
        EXPECT_EQ(sound.Open(WriteWav(c.file)), SOUND_FORMAT_ERROR) << c.what;
        EXPECT_FALSE(sound.IsOpen()) << c.what;
        EXPECT_TRUE(sound.GetFileName().empty()) << c.what;
    }
}

TEST(SoundDataWav, FormatChoice)
{
    struct Case
    {
        uint16_t tag;
        uint16_t channels;
        uint16_t bits;
        uint32_t mask;
        // Masks are sums of speaker bits (1, 2 front pair, 4 centre, 8 LFE, 16 and 32 back pair,
        // 256 back centre, 512 and 1024 side pair): 48 is the back pair, 51 = 1+2+16+32 quad, 63
        // is 5.1, 319 = 63+256 is 6.1 and 1599 = 63+512+1024 is 7.1.
        ALenum format; // 0: refused
    } cases[] = {
        {1, 1, 8, 0, AL_FORMAT_MONO8},
        {1, 1, 16, 0, AL_FORMAT_MONO16},
        {1, 2, 8, 0, AL_FORMAT_STEREO8},
        {1, 2, 16, 0, AL_FORMAT_STEREO16},
        {1, 4, 16, 0, AL_FORMAT_QUAD16},
        {1, 4, 8, 0, 0},
        {1, 3, 16, 0, 0},
        {1, 6, 16, 0, 0},
        // Deeper samples are not played as 16-bit noise.
        {1, 1, 24, 0, 0},
        {1, 2, 32, 0, 0},
        {0xFFFE, 1, 8, 4, AL_FORMAT_MONO8},
        {0xFFFE, 1, 16, 4, AL_FORMAT_MONO16},
        {0xFFFE, 1, 16, 1, 0},
        {0xFFFE, 2, 8, 3, AL_FORMAT_STEREO8},
        {0xFFFE, 2, 16, 3, AL_FORMAT_STEREO16},
        {0xFFFE, 2, 16, 48, AL_FORMAT_REAR16},
        {0xFFFE, 2, 8, 48, 0},
        {0xFFFE, 4, 16, 51, AL_FORMAT_QUAD16},
        {0xFFFE, 6, 16, 63, AL_FORMAT_51CHN16},
        {0xFFFE, 6, 8, 63, 0},
        {0xFFFE, 7, 16, 319, AL_FORMAT_61CHN16},
        {0xFFFE, 8, 16, 1599, AL_FORMAT_71CHN16},
        {0xFFFE, 8, 16, 63, 0},
        {0xFFFE, 2, 24, 3, 0},
    };
    for (const Case& c : cases)
    {
        WavFormat f;
        f.tag = c.tag;
        f.channels = c.channels;
        f.bits = c.bits;
        f.channelMask = c.mask;
        const std::string path =
            WriteWav(WavBuilder().Format(f).Data(Bytes(c.channels * c.bits / 8u * 10)).Bytes());
        SoundData sound;
        const int result = sound.Open(path);
        if (c.format == 0)
        {
            EXPECT_EQ(result, SOUND_FORMAT_ERROR)
                << c.tag << " " << c.channels << " " << c.bits << " " << c.mask;
        }
        else
        {
            EXPECT_EQ(result, SOUND_OK) << c.tag << " " << c.channels << " " << c.bits;
            EXPECT_EQ(sound.GetAlFormat(), c.format) << c.tag << " " << c.channels << " " << c.bits;
            // The format kind is 1 for plain PCM (tag 1) and 2 for the extensible tag.
            EXPECT_EQ(sound.GetFormatKind(), c.tag == 1 ? 1 : 2);
        }
    }
}

TEST(SoundDataWav, SizeLargerThanFile)
{
    const std::vector<uint8_t> pcm = Bytes(100, 7);
    // The data chunk claims 0x7FFFFFF0 bytes but only 100 follow in the file.
    const std::string path =
        WriteWav(WavBuilder().Format(WavFormat()).ChunkWithSize("data", 0x7FFFFFF0u, pcm).Bytes());

    SoundData whole;
    // Refused before anything is allocated for the claimed size.
    EXPECT_EQ(whole.LoadAll(path), SOUND_FORMAT_ERROR);
    EXPECT_EQ(whole.GetPcmData(), nullptr);
    EXPECT_TRUE(whole.GetFileName().empty());

    SoundData stream;
    ASSERT_EQ(stream.Open(path), SOUND_OK);
    // Streaming accepts the claimed size but reads only what exists: 64, then 36, then 0 three
    // times, which adds up to 100 with a last read of 0.
    stream.PrepareStreamBlock(64);
    int read = 0;
    int total = 0;
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_EQ(stream.ReadBlock(&read), SOUND_OK);
        total += read;
    }
    EXPECT_EQ(total, 100);
    EXPECT_EQ(read, 0);
}

TEST(SoundDataWav, BlocksStopAtTheEndOfData)
{
    std::vector<uint8_t> pcm(100);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(i);
    // A 40-byte LIST chunk of 0xEE follows the 100 data bytes; the reads must stop at the end of
    // data and never return it.
    const std::string path = WriteWav(
        WavBuilder().Format(WavFormat()).Data(pcm).Chunk("LIST", Bytes(40, 0xEE)).Bytes());
    SoundData sound;
    ASSERT_EQ(sound.Open(path), SOUND_OK);
    sound.PrepareStreamBlock(32);

    // 100 bytes in blocks of 32 give three full blocks, a 4-byte tail, then 0 from every later
    // read.
    const int expected[] = {32, 32, 32, 4, 0, 0};
    for (int want : expected)
    {
        int read = -1;
        ASSERT_EQ(sound.ReadBlock(&read), SOUND_OK);
        EXPECT_EQ(read, want);
    }
    ASSERT_EQ(sound.Rewind(), SOUND_OK);
    int read = 0;
    ASSERT_EQ(sound.ReadBlock(&read), SOUND_OK);
    ASSERT_EQ(read, 32);
    // Each data byte holds its own index, so byte 5 reading 5 shows the block after Rewind starts
    // at the first data byte.
    EXPECT_EQ(sound.GetPcmData()[5], 5);
}

TEST(SoundDataWav, ReopenResetsDescription)
{
    WavFormat stereo;
    stereo.channels = 2;
    const std::string good = WriteWav(WavBuilder().Format(stereo).Data(Bytes(40)).Bytes());
    const std::string bad = WriteWav(WavBuilder().Data(Bytes(40)).Bytes());
    SoundData sound;
    ASSERT_EQ(sound.Open(good), SOUND_OK);
    // A failed reopen must clear the earlier stereo description as well as report the error.
    ASSERT_EQ(sound.Open(bad), SOUND_FORMAT_ERROR);
    EXPECT_EQ(sound.GetChannels(), 0);
    EXPECT_EQ(sound.GetAlFormat(), 0);
    EXPECT_TRUE(sound.GetFileName().empty());
    EXPECT_FALSE(sound.IsOpen());
}

TEST(SoundDataVorbis, DisabledReadingRefusesOgg)
{
    DisableVorbisReading();
    SoundData sound;
    // Both ways of opening are refused with the Vorbis code while reading is off.
    EXPECT_EQ(sound.Open(TempPath("x.ogg")), SOUND_VORBIS_DISABLED);
    EXPECT_EQ(sound.LoadAll(TempPath("x.ogg")), SOUND_VORBIS_DISABLED);
    // Enabling returns true only when it switches reading on; a second call while it is on returns
    // false.
    EXPECT_TRUE(EnableVorbisReading());
    EXPECT_FALSE(EnableVorbisReading());
    DisableVorbisReading();
}

TEST(SoundDataVorbis, BadFiles)
{
    VorbisOn on;
    SoundData sound;
    EXPECT_EQ(sound.Open(TempPath("missing.ogg")), SOUND_CANNOT_OPEN);
    EXPECT_EQ(sound.Open(WriteWav(Bytes(300), "junk.ogg")), SOUND_FORMAT_ERROR);
    EXPECT_FALSE(sound.IsOpen());
}

TEST(SoundDataVorbis, RateTooHighForItsByteRateIsRefused)
{
    VorbisOn on;
    const std::string ogg = TempPath("rate.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(WriteWav(SimpleWav(Sine16(4000, 2, 300, 0.3, 8000), 2, 8000)),
                                    ogg, 0.4f));
    std::vector<uint8_t> bytes = ReadFile(ogg);
    // 2^30 frames of 4 bytes wrap 32 bits to 0.
    ASSERT_TRUE(PatchStereoOggRate(bytes, 0x40000000u));
    const std::string patched = TempPath("patched.ogg");
    WriteFile(patched, bytes);

    SoundData sound;
    // Opening and loading both refuse the patched file rather than work from a byte rate that
    // wrapped to 0.
    ASSERT_EQ(sound.Open(patched), SOUND_FORMAT_ERROR);
    EXPECT_FALSE(sound.IsOpen());
    EXPECT_EQ(sound.LoadAll(patched), SOUND_FORMAT_ERROR);
}

TEST(SoundDataVorbis, HugeRateIsReadInBoundedPieces)
{
    VorbisOn on;
    const std::string ogg = TempPath("hugerate.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(WriteWav(SimpleWav(Sine16(4000, 2, 300, 0.3, 8000), 2, 8000)),
                                    ogg, 0.4f));
    // A decode at the true rate is the reference; the patched file must give the same bytes, since
    // the rate field does not change the samples.
    SoundData plain;
    ASSERT_EQ(plain.LoadAll(ogg), SOUND_OK);
    const std::vector<uint8_t> expected(plain.GetPcmData(), plain.GetPcmData() + plain.GetDataSize());

    // 2^29 frames a second of 4 bytes: a second of audio is 2 GiB.
    std::vector<uint8_t> bytes = ReadFile(ogg);
    ASSERT_TRUE(PatchStereoOggRate(bytes, 0x20000000u));
    const std::string patched = TempPath("hugerate-patched.ogg");
    WriteFile(patched, bytes);

    // Loaded where far less than that is left to allocate; ASan's shadow
    // memory needs the address space, so there the limit is left off.
    EXPECT_EXIT(
        {
            if (!kAddressSanitizer)
            {
                rlimit limit;
                getrlimit(RLIMIT_AS, &limit);
                // The soft limit becomes the address space already in use plus 512 MiB (512 << 20
                // bytes), far below the 2 GiB that one second at the patched rate would take.
                limit.rlim_cur = AddressSpaceInUse() + (512u << 20);
                setrlimit(RLIMIT_AS, &limit);
            }
            SoundData sound;
            const bool same = sound.LoadAll(patched) == SOUND_OK && sound.GetDataSize() == expected.size() &&
                              std::memcmp(sound.GetPcmData(), expected.data(), expected.size()) == 0;
            std::_Exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SoundDataVorbis, WholeAndBlockwiseReadsAgree)
{
    VorbisOn on;
    const unsigned rate = 11025;
    // 11025 × 3 / 2 is 16537 frames in integer arithmetic, 33074 samples over two channels.
    const std::vector<int16_t> samples = Sine16(rate * 3 / 2, 2, 300.0, 0.5, rate);
    const std::string wav = WriteWav(SimpleWav(samples, 2, rate));
    const std::string ogg = TempPath("b.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.4f));

    SoundData whole;
    ASSERT_EQ(whole.LoadAll(ogg), SOUND_OK);
    EXPECT_EQ(whole.GetAlFormat(), AL_FORMAT_STEREO16);
    EXPECT_EQ(whole.GetBlockAlign(), 4);
    EXPECT_EQ(whole.GetAverageBytesPerSecond(), rate * 4);
    // Two bytes a sample give 66148 bytes; at 44100 bytes a second that is 1.49995 s, within 1e-3
    // of 1.5.
    EXPECT_EQ(whole.GetDataSize(), samples.size() * 2);
    EXPECT_NEAR(whole.GetDuration(), 1.5, 1e-3);
    EXPECT_FALSE(whole.IsOpen());

    SoundData stream;
    ASSERT_EQ(stream.Open(ogg), SOUND_OK);
    EXPECT_EQ(stream.GetDataSize(), whole.GetDataSize());
    stream.PrepareStreamBlock(4000);
    std::vector<uint8_t> joined;
    for (;;)
    {
        int read = 0;
        ASSERT_EQ(stream.ReadBlock(&read), SOUND_OK);
        if (read == 0)
            break;
        joined.insert(joined.end(), stream.GetPcmData(), stream.GetPcmData() + read);
    }
    ASSERT_EQ(joined.size(), whole.GetDataSize());
    // The blocks, joined in order, must match the whole decode byte for byte.
    EXPECT_EQ(0, std::memcmp(joined.data(), whole.GetPcmData(), joined.size()));

    ASSERT_EQ(stream.Rewind(), SOUND_OK);
    int read = 0;
    ASSERT_EQ(stream.ReadBlock(&read), SOUND_OK);
    // After Rewind the first block again covers the start of the audio.
    EXPECT_EQ(read, 4000);
    EXPECT_EQ(0, std::memcmp(stream.GetPcmData(), whole.GetPcmData(), 4000));
}

TEST(SoundDataVorbis, SixChannelsComeOutInWavOrder)
{
    VorbisOn on;
    // Each WAV channel carries its own level of one low tone.
    const unsigned rate = 8000;
    const unsigned frames = rate;
    const double levels[6] = {0.05, 0.1, 0.15, 0.2, 0.25, 0.3};
    std::vector<int16_t> samples(frames * 6);
    for (unsigned i = 0; i < frames; ++i)
        for (unsigned c = 0; c < 6; ++c)
            samples[i * 6 + c] =
                static_cast<int16_t>(levels[c] * 32767 * std::sin(2 * M_PI * 60.0 * i / rate));
    WavFormat f;
    f.tag = 0xFFFE;
    f.channels = 6;
    f.rate = rate;
    f.channelMask = 63;
    const std::string wav = WriteWav(WavBuilder().Format(f).Data(Pcm16(samples)).Bytes());
    const std::string ogg = TempPath("six.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.7f));

    SoundData sound;
    ASSERT_EQ(sound.LoadAll(ogg), SOUND_OK);
    EXPECT_EQ(sound.GetAlFormat(), AL_FORMAT_51CHN16);
    const int16_t* pcm = reinterpret_cast<const int16_t*>(sound.GetPcmData());
    // A 5.1 frame of 16-bit samples takes 12 bytes.
    const size_t decoded = sound.GetDataSize() / 12;
    ASSERT_GT(decoded, frames / 2);
    for (unsigned c = 0; c < 6; ++c)
    {
        std::vector<int16_t> channel;
        for (size_t i = 0; i < decoded; ++i)
            channel.push_back(pcm[i * 6 + c]);
        // A sine of peak A has RMS A/√2; for channel 5 at 0.3 that is about 6951, with 20% allowed
        // for the lossy encoding.
        const double expected = levels[c] * 32767 / std::sqrt(2.0);
        EXPECT_NEAR(Rms(channel.data(), channel.size()), expected, expected * 0.2) << "channel " << c;
    }
}

TEST(SoundDataVorbis, DecodingGoesOnAfterAMissingPage)
{
    VorbisOn on;
    // Noise, so that the audio spreads over many pages.
    const unsigned rate = 22050;
    std::vector<int16_t> samples(rate * 4);
    unsigned seed = 1;
    for (int16_t& s : samples)
    {
        // A linear congruential generator; bits 16 to 29 give 0 to 16383, and taking 0x2000 off
        // centres them on 0, from -8192 to 8191.
        seed = seed * 1103515245u + 12345u;
        s = static_cast<int16_t>((seed >> 16) & 0x3FFF) - 0x2000;
    }
    const std::string ogg = TempPath("whole.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(WriteWav(SimpleWav(samples, 1, rate)), ogg, 0.7f));

    // Cut one page out of the middle of the audio.
    const std::vector<uint8_t> bytes = ReadFile(ogg);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file is handed to the sync state at once so that pageout can return every page in
    // order.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::vector<std::vector<uint8_t>> pages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        std::vector<uint8_t> whole(page.header, page.header + page.header_len);
        whole.insert(whole.end(), page.body, page.body + page.body_len);
        pages.push_back(whole);
    }
    ogg_sync_clear(&sync);
    // At least six pages, so the page dropped from the middle lies well inside the audio.
    ASSERT_GE(pages.size(), 6u);
    std::vector<uint8_t> holed;
    for (size_t i = 0; i < pages.size(); ++i)
        if (i != pages.size() / 2)
            holed.insert(holed.end(), pages[i].begin(), pages[i].end());
    const std::string broken = TempPath("holed.ogg");
    WriteFile(broken, holed);

    SoundData sound;
    ASSERT_EQ(sound.LoadAll(broken), SOUND_OK);
    // Four seconds at 22050 Hz mono are 88200 samples, 176400 bytes; more than three quarters of
    // that, 132300, must still come out past the gap.
    const size_t full = samples.size() * 2;
    EXPECT_GT(sound.GetDataSize(), full * 3 / 4) << "decoding stopped at the hole";
    EXPECT_LE(sound.GetDataSize(), full);
}
