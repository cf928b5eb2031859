// A juke box playing through OpenAL Soft's wave writer, judged by what the
// writer rendered. The juke box is updated, as the game's frame loop would
// be, with the time between updates; that time is read from the output the
// device has rendered, since a busy machine renders behind the wall clock.
// OpenAL reads its configuration once per process, so this program has no
// other tests.
#include "framework/Quillworks_JukeBox.h"

#include "core/Core_Pointer.h"
#include "framework/Quillworks_SoundEngineAccess.h"
#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestRendered.h"
#include "sound/Sound_TestWav.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

using namespace SoundTest;

namespace {

const unsigned kRate = 22050;

// The wave writer's configuration and output, in a folder of this program's
// own that goes when it ends.
const TempFolder& DeviceFolder()
{
    static const TempFolder folder("fw_jukebox");
    return folder;
}

std::string OutputPath()
{
    return DeviceFolder().File("output.wav");
}

// Points OpenAL at the wave writer before anything opens a device.
struct WaveDevice {
    std::string conf;
    WaveDevice()
    {
        conf = DeviceFolder().File("alsoft.conf");
        std::ofstream out(conf, std::ios::trunc);
        out << "[general]\ndrivers = wave\nfrequency = " << kRate
            << "\nchannels = stereo\nsample-type = int16\n[wave]\nfile = " << OutputPath() << "\n";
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

std::string Tone(const std::string& name, double seconds, double frequency)
{
    const std::string path = TempPath(name);
    WriteFile(path, SimpleWav(Sine16(static_cast<unsigned>(seconds * kRate), 1, frequency, 0.5, kRate), 1, kRate));
    return path;
}

// Level and pitch of 5 ms windows of the left channel.
struct Window {
    double level;
    // Zero crossings per second: twice the frequency of a pure tone.
    double crossings;
};

std::vector<Window> Analyse(const std::vector<int16_t>& stereo)
{
    const size_t frames = kRate / 200;
    std::vector<Window> windows;
    for (size_t at = 0; (at + frames) * 2 <= stereo.size(); at += frames) {
        std::vector<int16_t> left(frames);
        int crossings = 0;
        for (size_t i = 0; i < frames; ++i) {
            left[i] = stereo[(at + i) * 2];
            if (i > 0 && (left[i - 1] < 0) != (left[i] < 0))
                ++crossings;
        }
        windows.push_back({Rms(left.data(), frames), crossings * 200.0});
    }
    return windows;
}

} // namespace

TEST(JukeBoxOutput, TwoTracksCrossFadeInOrderWithoutAGap)
{
    const std::string first = Tone("first.wav", 2.0, 441.0);
    const std::string second = Tone("second.wav", 2.0, 882.0);
    // The longest time between two updates: a busy machine renders in bursts.
    double longestStep = 0;
    {
        ::Sound::SoundEngine engine;
        ASSERT_TRUE(engine.Initialize(-1, 10));
        Quillworks::SetSoundEngineOverride(&engine);
        {
            Core::Pointer<Quillworks::JukeBox> box =
                new Quillworks::JukeBox(std::vector<Core::String>{first, second});
            ASSERT_EQ(box->GetTrackCount(), 2u);
            box->SetFadeTime(1.0f);
            ASSERT_TRUE(box->PlayMusic(-1));
            // Each update passes the output rendered since the last one;
            // the loop ends with the music, or after 8 s of output.
            long long last = WrittenBytes(OutputPath());
            const long long giveUp = last + static_cast<long long>(8 * kRate) * 4;
            while (last < giveUp &&
                   (box->GetCurrentVoice() || box->GetFadingVoice() || box->GetCurrentTrack() != 1)) {
                ASSERT_TRUE(WaitUntil([&] { return WrittenBytes(OutputPath()) > last; }, 20000))
                    << "the device stopped rendering";
                const long long now = WrittenBytes(OutputPath());
                const double step = RenderedSeconds(now - last, kRate);
                longestStep = std::max(longestStep, step);
                box->Update(static_cast<float>(step));
                last = now;
            }
            EXPECT_EQ(box->GetCurrentTrack(), 1);
            EXPECT_EQ(box->GetCurrentVoice(), nullptr) << "the music ran to its end";
        }
        // the tail reaches the file before it is closed
        ASSERT_TRUE(WaitRendered(OutputPath(), kRate, WrittenBytes(OutputPath()), 0.2));
        Quillworks::SetSoundEngineOverride(nullptr);
        engine.Shutdown();
    }

    unsigned channels = 0, rate = 0;
    const std::vector<int16_t> samples = ReadWavSamples16(OutputPath(), &channels, &rate);
    ASSERT_EQ(channels, 2u);
    ASSERT_EQ(rate, kRate);
    const std::vector<Window> windows = Analyse(samples);
    double loudest = 0;
    for (const Window& w : windows)
        loudest = std::max(loudest, w.level);
    ASSERT_GT(loudest, 1000.0) << "music was heard";

    // Levels over 20 ms (four windows): a 5 ms window holds barely two
    // periods of the low tone, so single windows jitter near the threshold
    // while the music fades in and out; a real gap of 30 ms still shows.
    std::vector<double> level(windows.size(), 0.0);
    for (size_t i = 0; i + 4 <= windows.size(); ++i)
        level[i] = (windows[i].level + windows[i + 1].level + windows[i + 2].level + windows[i + 3].level) / 4;
    const double threshold = loudest * 0.3;
    size_t begin = windows.size(), end = 0;
    for (size_t i = 0; i < windows.size(); ++i) {
        if (level[i] > threshold) {
            begin = std::min(begin, i);
            end = i;
        }
    }
    ASSERT_LT(begin, end);
    // no quiet stretch anywhere between the first sound and the last
    size_t quiet = 0;
    std::string where;
    for (size_t i = begin; i <= end; ++i) {
        if (level[i] <= threshold) {
            ++quiet;
            where += " " + std::to_string((i - begin) * 5) + " ms";
        }
    }
    EXPECT_EQ(quiet, 0u) << "a gap at the join, at" << where << " of " << (end - begin) * 5 << " ms";
    // two tracks of 2 s overlapping by up to the fade time; a gain holds
    // from one update to the next, so the first fade-in's rise and the last
    // fade-out's fall can each come one update step off the ideal
    const double seconds = (end - begin + 1) / 200.0;
    EXPECT_GT(seconds, 2.3 - 2 * longestStep) << "longest update step " << longestStep << " s";
    EXPECT_LT(seconds, 4.2);

    // the low tone first, the high one last
    auto pitch = [&](size_t from) {
        double sum = 0;
        for (size_t i = from; i < from + 40; ++i)
            sum += windows[i].crossings;
        return sum / 40;
    };
    EXPECT_NEAR(pitch(begin + 20), 882.0, 60.0);
    EXPECT_NEAR(pitch(end - 60), 1764.0, 60.0);
}
