// With no audio device the engine reports failure and stays safe to use:
// the game carries on silent. OpenAL picks its drivers once per process, so
// this is a program of its own.
#include <cstdlib>

#include <gtest/gtest.h>

#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestWav.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
struct NoDevice
{
    NoDevice() { setenv("ALSOFT_DRIVERS", "no-such-driver", 1); }
} noDevice;
} // namespace

TEST(SoundNoDevice, InitializeFailsAndEverythingStaysSafe)
{
    const std::string wav = TempPath("n.wav");
    WriteFile(wav, SimpleWav(Sine16(800, 1, 300, 0.4, 8000), 1, 8000));

    SoundEngine engine;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        EXPECT_FALSE(engine.Initialize(-1, 30)) << attempt;
        EXPECT_FALSE(engine.IsInitialized());
    }
    EXPECT_EQ(engine.GetMusicVoice(), nullptr);
    EXPECT_TRUE(engine.GetVendor().empty());

    SoundData* sound = engine.LoadSound(wav, 0);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(engine.LoadSoundOrStream(wav, 262144), nullptr);
    SoundData unloaded;
    EXPECT_EQ(engine.CreateVoice(&unloaded, false, false), nullptr);
    EXPECT_FALSE(engine.PlayVoice(nullptr));
    EXPECT_FALSE(engine.PlayOneShot(&unloaded, nullptr, false, 1, 1));
    EXPECT_FALSE(engine.PlayMusic(&unloaded, true, 1, 1));
    EXPECT_FALSE(engine.IsMusicPlaying());
    EXPECT_FALSE(engine.SetListenerPosition(Math::Vector3D(1, 0, 0)));
    EXPECT_FALSE(engine.SetMasterVolume(0.5f));
    EXPECT_FALSE(engine.SetDistanceModel(2));
    EXPECT_FALSE(engine.IsVoiceActiveById(1));
    engine.StopAll();
    engine.Shutdown();
}
