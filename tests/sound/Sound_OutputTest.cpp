// Plays through OpenAL Soft's wave writer and checks what reached the
// "speakers". OpenAL reads its configuration once per process, so these
// tests have a program of their own.
#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "sound/Sound_Converter.h"
#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestRendered.h"
#include "sound/Sound_TestWait.h"
#include "sound/Sound_TestWav.h"

#include "TempFolder.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
const unsigned deviceRate = 22050;

// The wave writer's configuration and output, in a folder of this program's
// own that goes when it ends.
const TempFolder& DeviceFolder()
{
    static const TempFolder folder("snd_output");
    return folder;
}

std::string OutputPath()
{
    return DeviceFolder().File("output.wav");
}

// Points OpenAL at the wave writer before anything opens a device.
struct WaveDevice
{
    std::string conf;
    WaveDevice()
    {
        conf = DeviceFolder().File("alsoft.conf");
        std::ofstream out(conf, std::ios::trunc);
        out << "[general]\ndrivers = wave\nfrequency = " << deviceRate
            << "\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " << OutputPath()
            << "\n";
        out.close();
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveDevice()
    {
        std::remove(conf.c_str());
        std::remove(OutputPath().c_str());
    }
} waveDevice;

// The output as RMS levels of consecutive 5 ms windows over both channels.
class Output
{
public:
    explicit Output(const std::string& path)
    {
        unsigned channels = 0;
        unsigned rate = 0;
        samples = ReadWavSamples16(path, &channels, &rate);
        EXPECT_EQ(channels, 2u);
        EXPECT_EQ(rate, deviceRate);
        window = deviceRate / 200 * 2;
        for (size_t at = 0; at + window <= samples.size(); at += window)
            levels.push_back(Rms(&samples[at], window));
    }

    // Mean level between two times after the device opened, in seconds.
    double Level(double from, double to) const
    {
        size_t a = static_cast<size_t>(std::max(0.0, from) * 200);
        size_t b = std::min(levels.size(), static_cast<size_t>(to * 200));
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += levels[i];
        return b > a ? sum / (b - a) : -1;
    }

    // Windows louder than `threshold`, and the longest quiet run between
    // the first and the last of them.
    void Loud(double threshold, size_t* loud, size_t* longestGap) const
    {
        *loud = 0;
        *longestGap = 0;
        size_t first = levels.size(), last = 0;
        for (size_t i = 0; i < levels.size(); ++i)
        {
            if (levels[i] > threshold)
            {
                ++*loud;
                first = std::min(first, i);
                last = i;
            }
        }
        size_t run = 0;
        for (size_t i = first; i <= last && i < levels.size(); ++i)
        {
            run = levels[i] > threshold ? 0 : run + 1;
            *longestGap = std::max(*longestGap, run);
        }
    }

    size_t Windows() const { return levels.size(); }

    // Median level of the windows between two times of the output.
    double MedianLevel(double from, double to) const
    {
        size_t a = static_cast<size_t>(std::max(0.0, from) * 200);
        size_t b = std::min(levels.size(), static_cast<size_t>(std::max(0.0, to) * 200));
        if (b <= a)
            return -1;
        std::vector<double> part(levels.begin() + static_cast<std::ptrdiff_t>(a),
                                 levels.begin() + static_cast<std::ptrdiff_t>(b));
        std::nth_element(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(part.size() / 2), part.end());
        return part[part.size() / 2];
    }

private:
    std::vector<int16_t> samples;
    std::vector<double> levels;
    size_t window = 0;
};

// A 441 Hz tone: a whole number of periods in `frames` when it is a
// multiple of 50, so it loops without a click.
std::string ToneWav(unsigned frames, double amplitude = 0.5)
{
    const std::string path = TempPath("tone.wav");
    WriteFile(path, SimpleWav(Sine16(frames, 1, 441.0, amplitude, deviceRate), 1, deviceRate));
    return path;
}

long long WrittenBytes()
{
    return SoundTest::WrittenBytes(OutputPath());
}

// Offset of the sample data in a finished wave file.
long long DataOffset(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char id[4];
    uint32_t size = 0;
    in.seekg(12);
    while (in.read(id, 4) && in.read(reinterpret_cast<char*>(&size), 4)) {
        if (std::string(id, 4) == "data")
            return static_cast<long long>(in.tellg());
        in.seekg(size + (size & 1), std::ios::cur);
    }
    return -1;
}

// Waits until the device has rendered `seconds` more output than it had at
// `from` bytes; the file, not the wall clock, says how far the device got.
bool WaitRendered(long long from, double seconds)
{
    return SoundTest::WaitRendered(OutputPath(), deviceRate, from, seconds);
}
} // namespace

TEST(SoundOutput, PlayedIsHeardStoppedIsSilentVolumeScales)
{
    const std::string wav = ToneWav(4400);
    // File sizes when each change was made: the change shows in the output
    // after these bytes, one mixing period or so later.
    long long marks[5] = {0, 0, 0, 0, 0};
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(-1, 30));
        SoundData* tone = engine.LoadSound(wav, 0);
        ASSERT_NE(tone, nullptr);
        SoundVoice* voice = engine.CreateVoice(tone, true, true);
        ASSERT_NE(voice, nullptr);
        ASSERT_TRUE(WaitRendered(0, 0.3));
        marks[0] = WrittenBytes();
        ASSERT_TRUE(engine.PlayVoice(voice));
        ASSERT_TRUE(WaitRendered(marks[0], 0.5));
        marks[1] = WrittenBytes();
        ASSERT_TRUE(voice->SetGain(0.5f));
        ASSERT_TRUE(WaitRendered(marks[1], 0.5));
        marks[2] = WrittenBytes();
        ASSERT_TRUE(voice->SetGain(1.0f));
        ASSERT_TRUE(engine.SetMasterVolume(0.25f));
        ASSERT_TRUE(WaitRendered(marks[2], 0.5));
        marks[3] = WrittenBytes();
        ASSERT_TRUE(engine.StopVoice(voice));
        ASSERT_TRUE(WaitRendered(marks[3], 0.5));
        marks[4] = WrittenBytes();
    }
    const long long offset = DataOffset(OutputPath());
    ASSERT_GT(offset, 0);
    Output out(OutputPath());
    // Each stretch between two changes is at least half a second of output
    // and the change lands well inside its first half, so the median window
    // of a stretch is its settled level.
    auto seconds = [&](long long bytes) { return static_cast<double>(bytes - offset) / (4.0 * deviceRate); };
    const double before = out.MedianLevel(0.0, seconds(marks[0]));
    const double full = out.MedianLevel(seconds(marks[0]), seconds(marks[1]));
    const double half = out.MedianLevel(seconds(marks[1]), seconds(marks[2]));
    const double quarter = out.MedianLevel(seconds(marks[2]), seconds(marks[3]));
    const double stopped = out.MedianLevel(seconds(marks[3]), seconds(marks[4]));
    EXPECT_GT(full, 1000.0) << "a played sound is heard";
    EXPECT_LT(before, full * 0.01);
    EXPECT_NEAR(half / full, 0.5, 0.08) << "voice gain";
    EXPECT_NEAR(quarter / full, 0.25, 0.06) << "master volume";
    EXPECT_LT(stopped, full * 0.01) << "a stopped sound goes silent";
}

TEST(SoundOutput, OggStreamPlaysToTheEnd)
{
    const unsigned frames = deviceRate;
    const std::string wav = ToneWav(frames);
    const std::string ogg = TempPath("music.ogg");
    ASSERT_TRUE(ConvertWavToOggFile(wav, ogg, 0.4f));
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(-1, 30));
        // One second in 0.3 s blocks: refilled twice on the way.
        SoundData* stream = engine.LoadStream(ogg, 0.3f, 2);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->GetKind(), SOUND_KIND_OGG);
        ASSERT_TRUE(WaitRendered(0, 0.1));
        ASSERT_TRUE(engine.PlayMusic(stream, false, 1, 1));
        SoundVoice* music = engine.GetMusicVoice();
        // bounded only against a hung device: the output says what was played
        EXPECT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(music); }, 20000));
        ASSERT_TRUE(WaitRendered(WrittenBytes(), 0.15));
    }
    Output out(OutputPath());
    size_t loud = 0, gap = 0;
    out.Loud(1000.0, &loud, &gap);
    // One second is 200 windows; a window or two at each end may be half full.
    EXPECT_NEAR(static_cast<double>(loud), 200.0, 6.0);
    EXPECT_EQ(gap, 0u) << "the stream ran dry between refills";
}

TEST(SoundOutput, LargeFileStreamsAndLoopsSeamlessly)
{
    const unsigned frames = deviceRate * 7 / 10 / 50 * 50; // about 0.7 s
    const std::string wav = ToneWav(frames);
    double playFor = 0;
    {
        SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(-1, 30));
        // Larger than the threshold: streamed in half-second blocks.
        SoundData* stream = engine.LoadSoundOrStream(wav, 20000);
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(engine.FindSound(wav, 0), nullptr);
        ASSERT_EQ(stream->GetBufferCount(), 2u);
        SoundVoice* voice = engine.CreateVoice(stream, true, true);
        ASSERT_NE(voice, nullptr);
        // The device's own output says how long the voice played: a busy
        // machine may render behind the wall clock.
        ASSERT_TRUE(WaitRendered(0, 0.1));
        const long long atPlay = WrittenBytes();
        ASSERT_TRUE(engine.PlayVoice(voice));
        ASSERT_TRUE(WaitRendered(atPlay, 2.0));
        const long long atStop = WrittenBytes();
        ASSERT_TRUE(engine.StopVoice(voice));
        ASSERT_TRUE(WaitRendered(atStop, 0.15));
        playFor = static_cast<double>(atStop - atPlay) / (4.0 * deviceRate);
    }
    Output out(OutputPath());
    size_t loud = 0, gap = 0;
    out.Loud(1000.0, &loud, &gap);
    EXPECT_EQ(gap, 0u) << "silence at a block or loop boundary";
    EXPECT_NEAR(static_cast<double>(loud), playFor * 200, 10.0);
}
