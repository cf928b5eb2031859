/*
 * Checks WAV to Ogg Vorbis conversion through the files it produces. The tests cover the
 * preset-to-quality table, the stream serial counter, the page layout and comment tag of the
 * output, round-trip length and accuracy, and speaker-mask channel reordering. They also cover raw
 * sample to float conversion and the refusal of bad inputs and outputs. The helpers write WAV
 * bytes to temporary paths, split an Ogg file into pages with libogg and decode it into
 * per-channel float planes with vorbisfile.
 */
#include "sound/Sound_Converter.h"

#include <sys/stat.h>

#include <climits>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include "sound/Sound_SoundData.h"
#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestWav.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
// Taken before any test runs: the counter of a fresh process.
const int serialAtStart = GetNextOggSerialNumber();

std::string WriteWav(const std::vector<uint8_t>& bytes)
{
    const std::string path = TempPath("in.wav");
    WriteFile(path, bytes);
    return path;
}

// Per-page values in file order; lastIsEos is overwritten on each page, so it describes only the
// final one.
struct OggPages
{
    std::vector<int> serials;
    std::vector<long> packetsPerPage;
    std::vector<int64_t> granules;
    bool lastIsEos = false;
};

OggPages ReadPages(const std::string& path)
{
    OggPages result;
    const std::vector<uint8_t> bytes = ReadFile(path);
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole file goes into the sync buffer at once, so the pageout loop sees every complete
    // page; a truncated trailing page is not counted.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        result.serials.push_back(ogg_page_serialno(&page));
        result.packetsPerPage.push_back(ogg_page_packets(&page));
        result.granules.push_back(ogg_page_granulepos(&page));
        result.lastIsEos = ogg_page_eos(&page) != 0;
    }
    ogg_sync_clear(&sync);
    return result;
}

// Decodes a whole Ogg Vorbis file into float planes, in Vorbis order.
std::vector<std::vector<float>> DecodePlanes(const std::string& path, long* rate = nullptr,
                                            long* nominal = nullptr)
{
    std::vector<std::vector<float>> planes;
    OggVorbis_File vf;
    // A file vorbisfile cannot open gives no planes, so callers' size assertions fail instead of
    // reading garbage.
    if (ov_fopen(path.c_str(), &vf) != 0)
        return planes;
    vorbis_info* info = ov_info(&vf, -1);
    planes.resize(static_cast<size_t>(info->channels));
    if (rate)
        *rate = info->rate;
    if (nominal)
        *nominal = info->bitrate_nominal;
    for (;;)
    {
        float** pcm = nullptr;
        int section = 0;
        // ov_read_float returns frames per channel, at most 4096; zero at the end and negative on
        // error both stop the loop.
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got <= 0)
            break;
        for (size_t c = 0; c < planes.size(); ++c)
            planes[c].insert(planes[c].end(), pcm[c], pcm[c] + got);
    }
    ov_clear(&vf);
    return planes;
}

// Only samples from index from on are measured, e.g. {0, 3, 4} with from 1 gives sqrt((9 + 16) /
// 2) ≈ 3.54; an empty range gives 0 rather than dividing by zero.
double PlaneRms(const std::vector<float>& plane, size_t from = 0)
{
    double sum = 0;
    for (size_t i = from; i < plane.size(); ++i)
        sum += plane[i] * plane[i];
    return plane.size() > from ? std::sqrt(sum / (plane.size() - from)) : 0.0;
}
} // namespace

// Presets 0-4 map to rising qualities, and every other value, here 5, 7 and 1000, falls back to
// 0.4, the value of preset 2.
TEST(SoundConverterPresets, QualityTable)
{
    const struct
    {
        unsigned preset;
        float quality;
    } cases[] = {{0, -0.1f}, {1, 0.1f}, {2, 0.4f}, {3, 0.7f}, {4, 1.0f},
                 {5, 0.4f},  {7, 0.4f}, {1000, 0.4f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(OggQualityForPreset(c.preset), c.quality) << c.preset;
}

TEST(SoundConverterPresets, PresetsReachTheEncoder)
{
    const unsigned rate = 22050;
    const std::string wav = WriteWav(SimpleWav(Sine16(rate / 2, 2, 500, 0.3, rate), 2, rate));
    SoundEngine engine;
    long nominal[6] = {};
    const unsigned presets[6] = {0, 1, 2, 3, 4, 7};
    for (int i = 0; i < 6; ++i)
    {
        const std::string ogg = TempPath("p.ogg");
        ASSERT_TRUE(engine.ConvertWavToOgg(wav, ogg, presets[i])) << presets[i];
        DecodePlanes(ogg, nullptr, &nominal[i]);
    }
    // Compares neighbours from preset 0 to 4, so the nominal bitrate in the header must rise
    // strictly with each preset.
    for (int i = 1; i < 5; ++i)
        EXPECT_GT(nominal[i], nominal[i - 1]) << "preset " << i;
    // An unknown preset encodes like the middle one.
    EXPECT_EQ(nominal[5], nominal[2]);
}

TEST(SoundConverterStream, SerialNumbersCountFrom3333)
{
    // Reading the counter does not advance it: first is read, the two conversions use first and
    // first + 1, and the getter then reports first + 2.
    EXPECT_EQ(serialAtStart, 3333);
    const std::string wav = WriteWav(SimpleWav(Sine16(800, 1, 300, 0.3, 8000), 1, 8000));
    const int first = GetNextOggSerialNumber();
    const std::string a = TempPath("a.ogg");
    const std::string b = TempPath("b.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, a, 0.4f));
    ASSERT_TRUE(ConvertWavToOggFile(wav, b, 0.4f));
    const OggPages pa = ReadPages(a);
    const OggPages pb = ReadPages(b);
    ASSERT_FALSE(pa.serials.empty());
    ASSERT_FALSE(pb.serials.empty());
    // Every page of one file carries the same serial number.
    for (int s : pa.serials)
        EXPECT_EQ(s, first);
    for (int s : pb.serials)
        EXPECT_EQ(s, first + 1);
    EXPECT_EQ(GetNextOggSerialNumber(), first + 2);
}

TEST(SoundConverterStream, HeadersOnTheirOwnPagesAndEndOfStream)
{
    const std::string wav = WriteWav(SimpleWav(Sine16(16000, 1, 300, 0.3, 8000), 1, 8000));
    const std::string ogg = TempPath("h.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.4f));
    const OggPages pages = ReadPages(ogg);
    ASSERT_GE(pages.packetsPerPage.size(), 3u);
    // Identification alone, then comment and codebooks, then audio.
    EXPECT_EQ(pages.packetsPerPage[0], 1);
    // Header pages carry granule 0; the final page must carry a positive sample position and the
    // end-of-stream flag.
    EXPECT_EQ(pages.granules[0], 0);
    EXPECT_EQ(pages.packetsPerPage[1], 2);
    EXPECT_EQ(pages.granules[1], 0);
    EXPECT_GT(pages.granules.back(), 0);
    EXPECT_TRUE(pages.lastIsEos);
}

TEST(SoundConverterStream, CommentTag)
{
    const std::string wav = WriteWav(SimpleWav(Sine16(800, 1, 300, 0.3, 8000), 1, 8000));
    const std::string ogg = TempPath("c.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.4f));
    OggVorbis_File vf;
    ASSERT_EQ(ov_fopen(ogg.c_str(), &vf), 0);
    vorbis_comment* comment = ov_comment(&vf, -1);
    ASSERT_NE(comment, nullptr);
    ASSERT_EQ(comment->comments, 1);
    // Exactly one user comment with this fixed text is expected, besides the encoder's vendor
    // string.
    EXPECT_STREQ(comment->user_comments[0], "Q.V.R=SuperQuill");
    EXPECT_NE(comment->vendor, nullptr);
    ov_clear(&vf);
}

TEST(SoundConverterRoundTrip, SameLengthAndCloseSignal)
{
    struct Case
    {
        uint16_t bits;
        unsigned channels;
        unsigned rate;
    } cases[] = {{16, 1, 22050}, {16, 2, 44100}, {8, 1, 11025}, {24, 2, 22050}, {32, 1, 16000}};
    for (const Case& c : cases)
    {
        // An uneven frame count, e.g. 22050 * 7 / 10 + 13 = 15448; the decoded planes must have
        // exactly this length.
        const unsigned frames = c.rate * 7 / 10 + 13;
        const unsigned bytesPer = c.bits / 8u;
        std::vector<uint8_t> pcm;
        std::vector<std::vector<float>> original(c.channels);
        for (unsigned i = 0; i < frames; ++i)
        {
            for (unsigned ch = 0; ch < c.channels; ++ch)
            {
                // Each channel gets its own frequency, 440 Hz times (ch + 1), so swapped channels
                // would show up as a large error.
                const double v = 0.5 * std::sin(2 * M_PI * 440.0 * (ch + 1) * i / c.rate);
                original[ch].push_back(static_cast<float>(v));
                if (c.bits == 8)
                {
                    // 8-bit WAV samples are unsigned around 128; the wider sizes are signed and
                    // written low byte first, so v = 0.5 at 16 bits gives 16384, stored as 0x00
                    // 0x40.
                    pcm.push_back(static_cast<uint8_t>(std::lround(128 + v * 127)));
                    continue;
                }
                const int64_t scaled = std::llround(v * ((1LL << (c.bits - 1)) - 1));
                for (unsigned b = 0; b < bytesPer; ++b)
                    pcm.push_back(static_cast<uint8_t>(scaled >> (8 * b)));
            }
        }
        WavFormat f;
        f.bits = c.bits;
        f.channels = static_cast<uint16_t>(c.channels);
        f.rate = c.rate;
        const std::string wav = WriteWav(WavBuilder().Format(f).Data(pcm).Bytes());
        const std::string ogg = TempPath("rt.ogg");
        ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.4f)) << c.bits << " bits";

        long rate = 0;
        const auto planes = DecodePlanes(ogg, &rate);
        ASSERT_EQ(planes.size(), c.channels);
        EXPECT_EQ(rate, static_cast<long>(c.rate));
        for (unsigned ch = 0; ch < c.channels; ++ch)
        {
            ASSERT_EQ(planes[ch].size(), frames) << c.bits << " bits, channel " << ch;
            double error = 0;
            for (unsigned i = 0; i < frames; ++i)
                error += std::pow(planes[ch][i] - original[ch][i], 2);
            error = std::sqrt(error / frames);
            // The RMS error must stay under 5% of the original's RMS; for a 0.5 sine that is about
            // 0.354 * 0.05 ≈ 0.018.
            EXPECT_LT(error, 0.05 * PlaneRms(original[ch])) << c.bits << " bits, channel " << ch;
        }
    }
}

TEST(SoundConverterRoundTrip, OnlyTheDataChunkIsEncoded)
{
    // The 8000 bytes of 0x7F after the data would lengthen the output if read as samples, so an
    // equal decoded length shows they were skipped.
    const std::vector<int16_t> samples = Sine16(4000, 1, 300, 0.4, 8000);
    // A loud chunk after "data" must not be taken for samples.
    const std::string wav = WriteWav(WavBuilder()
                                         .Format(WavFormat())
                                         .Data(Pcm16(samples))
                                         .Chunk("LIST", std::vector<uint8_t>(8000, 0x7F))
                                         .Bytes());
    const std::string ogg = TempPath("d.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.4f));
    const auto planes = DecodePlanes(ogg);
    ASSERT_EQ(planes.size(), 1u);
    EXPECT_EQ(planes[0].size(), samples.size());
}

TEST(SoundConverterChannels, SurroundMasksGoToVorbisOrder)
{
    struct Case
    {
        unsigned channels;
        uint32_t mask;
        // Masks follow the WAV speaker bits: 7 is front left, right and centre, which Vorbis
        // orders left, centre, right, giving {0, 2, 1}; 55 adds the two back speakers; 63 also
        // adds LFE, which Vorbis puts last; mask 0 keeps the WAV order.
        std::vector<unsigned> vorbisFrom; // Vorbis channel i holds WAV channel vorbisFrom[i]
    } cases[] = {
        {3, 7, {0, 2, 1}},
        {5, 55, {0, 2, 1, 3, 4}},
        {6, 63, {0, 2, 1, 4, 5, 3}},
        {3, 0, {0, 1, 2}},
    };
    const unsigned rate = 8000;
    const unsigned frames = 4000;
    for (const Case& c : cases)
    {
        std::vector<int16_t> samples(frames * c.channels);
        for (unsigned i = 0; i < frames; ++i)
            for (unsigned ch = 0; ch < c.channels; ++ch)
                samples[i * c.channels + ch] = static_cast<int16_t>(
                    0.05 * (ch + 1) * 32767 * std::sin(2 * M_PI * 60.0 * i / rate));
        WavFormat f;
        // The extensible tag 0xFFFE carries the mask; with no mask the plain PCM tag 1 is used.
        f.tag = c.mask ? 0xFFFE : 1;
        f.channels = static_cast<uint16_t>(c.channels);
        f.rate = rate;
        f.channelMask = c.mask;
        const std::string wav = WriteWav(WavBuilder().Format(f).Data(Pcm16(samples)).Bytes());
        const std::string ogg = TempPath("m.ogg");
        ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.7f)) << c.mask;
        const auto planes = DecodePlanes(ogg);
        ASSERT_EQ(planes.size(), c.channels);
        for (unsigned v = 0; v < c.channels; ++v)
        {
            // A sine's RMS is amplitude / √2, e.g. a plane from WAV channel 2 should measure 0.15
            // / 1.414 ≈ 0.106, within 20%; the measurement starts at sample 400.
            const double expected = 0.05 * (c.vorbisFrom[v] + 1) / std::sqrt(2.0);
            EXPECT_NEAR(PlaneRms(planes[v], 400), expected, expected * 0.2)
                << "mask " << c.mask << " vorbis channel " << v;
        }
    }
}

TEST(SoundConverterSamples, FloatConversion)
{
    struct Case
    {
        uint16_t bits;
        std::vector<uint8_t> sample;
        float value;
    } cases[] = {
        {8, {0}, -1.0f},
        {8, {255}, 0.9921875f},
        {8, {128}, 0.0f},
        {16, {0x00, 0x80}, -1.0f},
        {16, {0xFF, 0x7F}, 32767.0f / 32768.0f},
        {16, {0x00, 0x40}, 0.5f},
        {24, {0x00, 0x00, 0x80}, -1.0f},
        {24, {0x00, 0x00, 0x40}, 0.5f},
        {24, {0xFF, 0xFF, 0xFF}, -1.0f / 8388608.0f},
        {32, {0x00, 0x00, 0x00, 0x80}, -1.0f},
        {32, {0x00, 0x00, 0x00, 0x40}, 0.5f},
    };
    for (const Case& c : cases)
    {
        WavFormat f;
        f.bits = c.bits;
        const std::string wav = WriteWav(WavBuilder().Format(f).Data(c.sample).Bytes());
        SoundData reader;
        ASSERT_EQ(reader.OpenForConversion(wav), SOUND_OK) << c.bits;
        // Filled with 9 so any write beyond the single frame in the data is detected.
        float plane[4] = {9, 9, 9, 9};
        float* planes[1] = {plane};
        // Four frames are asked for, but the data holds one, so one is returned.
        ASSERT_EQ(ReadWavAsFloat(reader, planes, 4, 0), 1) << c.bits;
        EXPECT_FLOAT_EQ(plane[0], c.value) << c.bits << " bits";
        EXPECT_EQ(plane[1], 9.0f) << "wrote past the frames read";
    }
}

TEST(SoundConverterSamples, NeverReadsPastTheData)
{
    const std::string wav = WriteWav(WavBuilder()
                                         .Format(WavFormat())
                                         .Data(Pcm16({100, 200, 300}))
                                         .Chunk("LIST", std::vector<uint8_t>(64, 0x55))
                                         .Bytes());
    SoundData reader;
    ASSERT_EQ(reader.OpenForConversion(wav), SOUND_OK);
    float plane[8] = {};
    float* planes[1] = {plane};
    // The last argument is the starting frame: from 0, two frames are read; from 2 only the third
    // sample, 300, remains; from 3 nothing is left, and the LIST bytes are never read.
    EXPECT_EQ(ReadWavAsFloat(reader, planes, 2, 0), 2);
    EXPECT_EQ(ReadWavAsFloat(reader, planes, 8, 2), 1);
    EXPECT_FLOAT_EQ(plane[0], 300.0f / 32768.0f);
    EXPECT_EQ(ReadWavAsFloat(reader, planes, 8, 3), 0);
}

TEST(SoundConverterFailures, RefusedInputs)
{
    const std::vector<uint8_t> pcm = Pcm16(Sine16(2000, 2, 300, 0.3, 8000));
    WavFormat stereo;
    stereo.channels = 2;
    WavFormat wrongMask = stereo;
    wrongMask.tag = 0xFFFE;
    // A mask naming six speakers on a two-channel file.
    wrongMask.channelMask = 63;
    WavFormat badAlign = stereo;
    // Stereo 16-bit needs a block align of 2 * 2 = 4, so 3 is inconsistent.
    badAlign.blockAlign = 3;
    WavFormat fourBits = stereo;
    fourBits.bits = 4;
    fourBits.blockAlign = 1;
    const std::string ogg = TempPath("x.ogg");

    struct Case
    {
        const char* what;
        std::string wav;
    } cases[] = {
        {"missing file", TempPath("none.wav")},
        {"speaker mask for six channels on a stereo file",
         WriteWav(WavBuilder().Format(wrongMask).Data(pcm).Bytes())},
        {"block align inconsistent", WriteWav(WavBuilder().Format(badAlign).Data(pcm).Bytes())},
        {"4-bit samples", WriteWav(WavBuilder().Format(fourBits).Data(pcm).Bytes())},
        {"data chunk longer than the file",
         WriteWav(WavBuilder().Format(stereo).ChunkWithSize("data", 100000, pcm).Bytes())},
        {"Ogg input", ogg},
    };
    // Writes a real Ogg file first, so the "Ogg input" case feeds it as the WAV input; this must
    // happen before the loop.
    ASSERT_TRUE(ConvertWavToOggFile(WriteWav(WavBuilder().Format(stereo).Data(pcm).Bytes()), ogg,
                                    0.4f));
    for (const Case& c : cases)
        EXPECT_FALSE(ConvertWavToOggFile(c.wav, TempPath("out.ogg"), 0.4f)) << c.what;
}

TEST(SoundConverterFailures, OutputProblems)
{
    const std::string wav = WriteWav(SimpleWav(Sine16(800, 1, 300, 0.3, 8000), 1, 8000));
    // The output cannot be opened because the directory does not exist.
    EXPECT_FALSE(ConvertWavToOggFile(wav, TempPath("no/such/dir/out.ogg"), 0.4f));
    // Pages that cannot be stored fail the conversion.
    EXPECT_FALSE(ConvertWavToOggFile(wav, "/dev/full", 0.4f));

    // A quality the encoder refuses, and a rate it has no set-up for: the
    // output is left empty.
    WavFormat fast;
    // A rate of 400000 Hz, far above usual audio rates.
    fast.rate = 400000;
    const struct
    {
        std::string wav;
        float quality;
    } cases[] = {
        {wav, -0.2f},
        {WriteWav(WavBuilder().Format(fast).Data(Pcm16({1, 2, 3, 4})).Bytes()), 0.4f},
    };
    for (const auto& c : cases)
    {
        const std::string ogg = TempPath("q.ogg");
        EXPECT_FALSE(ConvertWavToOggFile(c.wav, ogg, c.quality));
        struct stat info;
        // The output file must exist, though empty, so it was created before the encoder refused
        // the quality or rate.
        ASSERT_EQ(stat(ogg.c_str(), &info), 0);
        EXPECT_EQ(info.st_size, 0);
    }
}
