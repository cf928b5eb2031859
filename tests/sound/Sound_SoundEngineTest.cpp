/*
 * Drives SoundEngine on a real OpenAL device through its whole life: initialise and shut down,
 * load whole, two-part and streamed sounds, make voices and reach them by id, play one-shots and
 * music, and set listener and distance state. Each test writes its own 16-bit WAV with WavOfBytes.
 * Most tests take a fresh engine from the fixture, initialised on device index -1 with update
 * period 10. The generation counter is checked after Shutdown, StopAll and UnloadAllSounds, since
 * it tells holders of voice and sound pointers that these went away. Tests that need real playback
 * poll with WaitUntil or sleep, so they depend on the device actually advancing.
 */
#include "sound/Sound_SoundEngine.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "sound/Sound_TestWait.h"
#include "sound/Sound_TestWav.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
// A mono or stereo 16-bit file of exactly `bytes` data bytes at `rate`.
std::string WavOfBytes(uint32_t bytes, uint16_t channels = 1, uint32_t rate = 8000)
{
    // Asks for one more than the data can hold, for 10001 stereo bytes a count of 10001 / 2 / 2 +
    // 1 = 2501, so that the resize below trims rather than pads.
    std::vector<int16_t> samples = Sine16(bytes / 2 / channels + 1, channels, 400, 0.4, rate);
    std::vector<uint8_t> pcm = Pcm16(samples);
    // Cutting to exactly `bytes` can leave part of a frame at the end, which TwoPartSounds relies
    // on for its odd tail byte.
    pcm.resize(bytes);
    WavFormat format;
    format.channels = channels;
    format.rate = rate;
    const std::string path = TempPath("s.wav");
    WriteFile(path, WavBuilder().Format(format).Data(pcm).Bytes());
    return path;
}

// Reads a buffer's AL_SIZE in bytes; starting at -1 means a query that writes nothing cannot match
// any expected size.
ALint BufferSize(ALuint buffer)
{
    ALint size = -1;
    alGetBufferi(buffer, AL_SIZE, &size);
    return size;
}

// Gives each test a freshly initialised engine; the ASSERT in SetUp stops the test before its body
// when no device can be opened.
class SoundEngineTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(engine.Initialize(-1, 10)); }

    SoundEngine engine;
};
} // namespace

// Indices -1, 7 and 0 must all initialise, as the test name says on the default device, and each
// pass checks both the live state and what Shutdown clears.
TEST(SoundEngineLife, InitializeOnDefaultDevice)
{
    for (int index : {-1, 7, 0})
    {
        SoundEngine engine;
        EXPECT_TRUE(engine.Initialize(index, 30)) << index;
        EXPECT_TRUE(engine.IsInitialized());
        // A second Initialize on a live engine fails, and the update period and device strings of
        // the first are still in place, as the checks below show.
        EXPECT_FALSE(engine.Initialize(index, 30)) << "second Initialize";
        EXPECT_EQ(engine.GetUpdatePeriod(), 30);
        EXPECT_FALSE(engine.GetVendor().empty());
        EXPECT_FALSE(engine.GetVersion().empty());
        EXPECT_FALSE(engine.GetRenderer().empty());
        EXPECT_FLOAT_EQ(engine.GetSpeedOfSound(), 343.3f);
        EXPECT_NE(engine.GetMusicVoice(), nullptr);
        EXPECT_EQ(engine.GetPersistentVoiceCount(), 1u);

        ALint model = 0;
        // Read from OpenAL itself rather than through the engine, so this checks the model
        // Initialize set on the context.
        model = alGetInteger(AL_DISTANCE_MODEL);
        EXPECT_EQ(model, AL_INVERSE_DISTANCE_CLAMPED);

        // Shutdown must change the generation because the sources and buffers behind every voice
        // and sound went with the device; it also clears the current context, the cached strings
        // and the speed of sound.
        const unsigned generation = engine.GetGeneration();
        engine.Shutdown();
        EXPECT_NE(engine.GetGeneration(), generation) << "sources and buffers went with the device";
        EXPECT_FALSE(engine.IsInitialized());
        EXPECT_TRUE(engine.GetVendor().empty());
        EXPECT_EQ(engine.GetSpeedOfSound(), 0.0f);
        EXPECT_EQ(alcGetCurrentContext(), nullptr);
    }
}

// On an engine that was never initialised, every load, voice and playback call fails or returns
// null and the getters give defaults.
TEST(SoundEngineLife, NotInitialisedIsSafe)
{
    SoundEngine engine;
    const std::string wav = WavOfBytes(400);
    SoundData* none = nullptr;
    EXPECT_EQ(engine.LoadSound(wav, 0), none);
    EXPECT_EQ(engine.LoadStream(wav, 0.01f, 2), none);
    EXPECT_EQ(engine.LoadSoundOrStream(wav, 10), none);
    SoundData unloaded;
    EXPECT_EQ(engine.CreateVoice(&unloaded, true, false), nullptr);
    EXPECT_FALSE(engine.PlayOneShot(&unloaded, nullptr, false, 1, 1));
    EXPECT_FALSE(engine.PlayMusic(&unloaded, false, 1, 1));
    EXPECT_FALSE(engine.StopMusic());
    EXPECT_FALSE(engine.IsMusicPlaying());
    EXPECT_FALSE(engine.SetMusicGain(0.5f));
    EXPECT_FALSE(engine.StopVoiceById(1));
    EXPECT_EQ(engine.FindVoiceById(1), nullptr);
    EXPECT_FALSE(engine.SetListenerPosition(Math::Vector3D(1, 2, 3)));
    EXPECT_EQ(engine.GetListenerPosition(), Math::Vector3D());
    EXPECT_FALSE(engine.SetMasterVolume(0.5f));
    EXPECT_EQ(engine.GetMasterVolume(), 1.0f);
    // SetDistanceModel still returns true here: as DistanceModels shows, it records the index even
    // when it does not reach OpenAL.
    EXPECT_TRUE(engine.SetDistanceModel(9));
    engine.StopAll();
    engine.Shutdown();
}

// Files of 100000 and 262142 bytes stay below the 262144-byte threshold and load whole; 262144
// itself and anything larger goes to a stream.
TEST_F(SoundEngineTest, LoadSoundOrStreamByThreshold)
{
    struct Case
    {
        uint32_t bytes;
        bool stream;
    } cases[] = {{100000, false}, {262142, false}, {262144, true}, {300000, true}};
    for (const Case& c : cases)
    {
        const std::string wav = WavOfBytes(c.bytes);
        SoundData* sound = engine.LoadSoundOrStream(wav, 262144);
        ASSERT_NE(sound, nullptr) << c.bytes;
        EXPECT_EQ(engine.FindLoadedSound(wav), sound);
        if (c.stream)
        {
            EXPECT_EQ(sound->GetBufferCount(), 2u) << c.bytes;
            // At 8000 Hz mono 16-bit the data rate is 16000 bytes per second, so a half-second
            // block is 8000 bytes, which is also the size of each queued buffer.
            EXPECT_EQ(sound->GetStreamBlockSize(), 8000u) << "half a second";
            EXPECT_TRUE(sound->IsOpen());
            // FindLoadedSound sees both kinds, while the cache searched by FindSound holds only
            // whole sounds, keyed by path and split.
            EXPECT_EQ(engine.FindSound(wav, 0), nullptr) << "streams are not cached";
            EXPECT_EQ(BufferSize(sound->GetBufferIds()[0]), 8000);
        }
        else
        {
            EXPECT_EQ(sound->GetBufferCount(), 1u) << c.bytes;
            EXPECT_EQ(sound->GetSplit(), 0.0f);
            EXPECT_EQ(engine.FindSound(wav, 0), sound);
            // A whole sound keeps no PCM once uploaded, and its single buffer holds the file's
            // full data size.
            EXPECT_EQ(sound->GetPcmData(), nullptr) << "PCM freed after upload";
            EXPECT_EQ(BufferSize(sound->GetBufferIds()[0]), static_cast<ALint>(c.bytes));
        }
    }
    EXPECT_EQ(engine.LoadSoundOrStream(TempPath("none.wav"), 10), nullptr);
}

// IntroBytes gives split × size rounded down to a multiple of align: 0.5 × 10001 = 5000.5 becomes
// 5000, 0.51 × 1001 = 510.51 becomes 510, and 0.001 × 100 = 0.1 becomes 0, as does a size of 0.
TEST(SoundEngineSplit, IntroBytes)
{
    const struct
    {
        float split;
        uint32_t size;
        uint16_t align;
        uint32_t intro;
    } cases[] = {
        {0.5f, 10001, 4, 5000}, {0.3f, 1000, 2, 300}, {1.0f, 1000, 4, 1000},
        {0.001f, 100, 4, 0},    {0.51f, 1001, 2, 510}, {0.5f, 0, 4, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SoundEngine::IntroBytes(c.split, c.size, c.align), c.intro)
            << c.split << " of " << c.size;
}

// The file is 10001 stereo bytes; a 0.5 split gives IntroBytes(0.5, 10001, 4) = 5000 for the intro
// buffer and leaves 5001 bytes for the tail.
TEST_F(SoundEngineTest, TwoPartSounds)
{
    const std::string wav = WavOfBytes(10001, 2);
    SoundData* half = engine.LoadSound(wav, 0.5f);
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->GetBufferCount(), 2u);
    EXPECT_EQ(half->GetSplit(), 0.5f);
    EXPECT_EQ(BufferSize(half->GetBufferIds()[0]), 5000);
    // The tail's odd byte is not a whole frame; OpenAL takes whole frames.
    EXPECT_EQ(BufferSize(half->GetBufferIds()[1]), 5000);

    // A split above 1 is clamped to 1.0 and cached under the clamped value, so it gets its own
    // entry beside the 0.5 one and is found by 1.0 but not by 1.5.
    SoundData* clamped = engine.LoadSound(wav, 1.5f);
    ASSERT_NE(clamped, nullptr);
    EXPECT_EQ(clamped->GetSplit(), 1.0f);
    EXPECT_EQ(engine.FindSound(wav, 1.5f), nullptr);
    EXPECT_EQ(engine.FindSound(wav, 1.0f), clamped);
    EXPECT_EQ(engine.FindSound(wav, 0.5f), half);
    EXPECT_EQ(engine.FindSound(wav, 0.0f), nullptr);

    const unsigned loaded = engine.GetLoadedSoundCount();
    // Negative splits and NaN are refused and add nothing to the loaded list; indexing one past
    // its end gives null, while index 0 is the first load.
    for (float bad : {-0.5f, -1e-6f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(engine.LoadSound(wav, bad), nullptr) << bad;
    EXPECT_EQ(engine.GetLoadedSoundCount(), loaded);
    EXPECT_EQ(engine.GetLoadedSound(loaded), nullptr);
    EXPECT_EQ(engine.GetLoadedSound(0), half);
}

TEST_F(SoundEngineTest, Streams)
{
    const std::string wav = WavOfBytes(20000);
    // Buffer counts of 0 and 1 are raised to 2 and 3 is kept; 0.1 s at 16000 bytes per second is
    // 1600 bytes, and 0.10007 s gives 1601 bytes, cut back to 1600 so the block ends on a whole
    // 2-byte frame.
    const struct
    {
        float seconds;
        unsigned buffers;
        unsigned expectBuffers;
        uint32_t block;
    } cases[] = {{0.5f, 1, 2, 8000}, {0.5f, 0, 2, 8000}, {0.1f, 3, 3, 1600}, {0.10007f, 2, 2, 1600}};
    for (const auto& c : cases)
    {
        SoundData* stream = engine.LoadStream(wav, c.seconds, c.buffers);
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(stream->GetBufferCount(), c.expectBuffers);
        EXPECT_EQ(stream->GetStreamBlockSize(), c.block);
        for (unsigned i = 0; i < c.expectBuffers; ++i)
            EXPECT_EQ(BufferSize(stream->GetBufferIds()[i]), static_cast<ALint>(c.block));
    }
    // A block shorter than one frame would never move the stream on.
    EXPECT_EQ(engine.LoadStream(wav, 0.00001f, 2), nullptr);
    EXPECT_EQ(engine.LoadStream(wav, -1.0f, 2), nullptr);
    EXPECT_EQ(engine.LoadStream(TempPath("none.wav"), 0.5f, 2), nullptr);
}

// Covers voice creation, consecutive ids, play, pause, stop, rewind and destroy; the sound is
// 80000 bytes, five seconds at 16000 bytes per second.
TEST_F(SoundEngineTest, VoicesAndIds)
{
    // Five seconds: it is still playing whatever the load on the machine.
    SoundData* sound = engine.LoadSound(WavOfBytes(80000), 0);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(engine.CreateVoice(nullptr, false, false), nullptr);

    // The two flags are relative then looping, as the checks on b show, and each new voice takes
    // the next id.
    SoundVoice* a = engine.CreateVoice(sound, false, false);
    SoundVoice* b = engine.CreateVoice(sound, true, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetId(), a->GetId() + 1);
    EXPECT_EQ(a->GetMode(), VOICE_STATIC);
    EXPECT_TRUE(b->IsRelative());
    EXPECT_TRUE(b->IsLooping());
    EXPECT_EQ(engine.FindVoiceById(a->GetId()), a);

    EXPECT_TRUE(engine.PlayVoice(a));
    EXPECT_TRUE(engine.IsVoiceActive(a));
    EXPECT_TRUE(engine.IsVoicePlaying(a));
    ALint before = 0;
    ASSERT_TRUE(WaitUntil(
        [&] {
            alGetSourcei(a->GetSource(), AL_SAMPLE_OFFSET, &before);
            return before > 0;
        },
        10000));
    // The wait above saw the sample offset move past 0, so the voice is really playing; a second
    // PlayVoice returns false and the offset read next must not have gone back.
    EXPECT_FALSE(engine.PlayVoice(a)) << "a playing voice is not restarted";
    ALint after = 0;
    alGetSourcei(a->GetSource(), AL_SAMPLE_OFFSET, &after);
    EXPECT_GE(after, before);

    // Pause leaves the voice active but not playing; only Stop clears active, and RewindVoice
    // still succeeds on a stopped voice.
    EXPECT_TRUE(engine.PauseVoice(a));
    EXPECT_FALSE(engine.IsVoicePlaying(a));
    EXPECT_TRUE(engine.IsVoiceActive(a));
    EXPECT_TRUE(engine.StopVoice(a));
    EXPECT_FALSE(engine.IsVoiceActive(a));
    EXPECT_TRUE(engine.RewindVoice(a));

    EXPECT_FALSE(engine.PlayVoice(nullptr));
    EXPECT_FALSE(engine.StopVoice(nullptr));
    EXPECT_FALSE(engine.IsVoiceActive(nullptr));

    const int idA = a->GetId();
    // Destroying frees the voice: a second destroy and a null one fail, and its id can no longer
    // be found or stopped.
    EXPECT_TRUE(engine.DestroyVoice(a));
    EXPECT_FALSE(engine.DestroyVoice(a));
    EXPECT_FALSE(engine.DestroyVoice(nullptr));
    EXPECT_EQ(engine.FindVoiceById(idA), nullptr);
    EXPECT_FALSE(engine.StopVoiceById(idA));

    SoundVoice* c = engine.CreateVoice(sound, false, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetId(), b->GetId() + 1) << "ids are never reused";
}

TEST_F(SoundEngineTest, OneShotsById)
{
    // PlayOneShot takes relative, gain and pitch after the id pointer, as the checks on the found
    // voice show, and writes the new voice's id through that pointer.
    SoundData* sound = engine.LoadSound(WavOfBytes(16000), 0);
    ASSERT_NE(sound, nullptr);
    int id = 0;
    EXPECT_FALSE(engine.PlayOneShot(nullptr, &id, false, 1, 1));
    ASSERT_TRUE(engine.PlayOneShot(sound, &id, true, 0.5f, 1.5f));
    SoundVoice* voice = engine.FindVoiceById(id);
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->IsRelative());
    EXPECT_EQ(voice->GetGain(), 0.5f);
    EXPECT_EQ(voice->GetPitch(), 1.5f);
    EXPECT_TRUE(engine.IsVoicePlayingById(id));
    EXPECT_TRUE(engine.IsVoiceActiveById(id));
    // Rewind and stop work through the id alone; an id never handed out, such as -5, just reads as
    // not playing.
    EXPECT_TRUE(engine.RewindVoiceById(id));
    EXPECT_TRUE(engine.StopVoiceById(id));
    EXPECT_FALSE(engine.IsVoiceActiveById(id));
    EXPECT_FALSE(engine.IsVoicePlayingById(-5));

    int at = 0;
    // Of the positional arguments, the checks tie the position to (1, 2, 3), rolloff to 2,
    // reference distance to 3 and max distance to 50.
    ASSERT_TRUE(engine.PlayOneShotAt(sound, &at, Math::Vector3D(1, 2, 3), Math::Vector3D(0, 1, 0),
                                     2.0f, 3.0f, 50.0f, true, 0.25f, 1.0f));
    voice = engine.FindVoiceById(at);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->GetPosition(), Math::Vector3D(1, 2, 3));
    EXPECT_EQ(voice->GetRolloffFactor(), 2.0f);
    EXPECT_EQ(voice->GetReferenceDistance(), 3.0f);
    EXPECT_EQ(voice->GetMaxDistance(), 50.0f);

    int cone = 0;
    // The cone variant adds a direction, inner and outer angles and an outer gain, here (0, 0,
    // -1), 30, 90 and 0.2.
    ASSERT_TRUE(engine.PlayOneShotCone(sound, &cone, Math::Vector3D(), Math::Vector3D(),
                                       Math::Vector3D(0, 0, -1), 30, 90, 0.2f, 1, 1, 100, true,
                                       1, 1));
    voice = engine.FindVoiceById(cone);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->GetDirection(), Math::Vector3D(0, 0, -1));
    EXPECT_EQ(voice->GetConeInnerAngle(), 30.0f);
    EXPECT_EQ(voice->GetConeOuterAngle(), 90.0f);
    EXPECT_EQ(voice->GetConeOuterGain(), 0.2f);

    // A property OpenAL refuses leaves no half-made voice behind.
    const size_t count = engine.GetOneShotVoiceCount();
    EXPECT_FALSE(engine.PlayOneShot(sound, &id, false, -1.0f, 1.0f));
    EXPECT_EQ(engine.GetOneShotVoiceCount(), count);
}

// Each listener and global setter must both reach OpenAL and update the engine's cache; the reads
// straight from OpenAL below prove the first.
TEST_F(SoundEngineTest, ListenerCaches)
{
    EXPECT_TRUE(engine.SetListenerPosition(Math::Vector3D(1, 2, 3)));
    EXPECT_TRUE(engine.SetListenerVelocity(Math::Vector3D(4, 5, 6)));
    EXPECT_TRUE(engine.SetListenerOrientation(Math::Vector3D(0, 0, -1), Math::Vector3D(0, 1, 0)));
    EXPECT_TRUE(engine.SetMasterVolume(0.25f));
    EXPECT_TRUE(engine.SetSpeedOfSound(100.0f));
    EXPECT_TRUE(engine.SetDopplerFactor(2.0f));
    EXPECT_EQ(engine.GetListenerPosition(), Math::Vector3D(1, 2, 3));
    EXPECT_EQ(engine.GetListenerVelocity(), Math::Vector3D(4, 5, 6));
    Math::Vector3D at, up;
    engine.GetListenerOrientation(at, up);
    EXPECT_EQ(at, Math::Vector3D(0, 0, -1));
    EXPECT_EQ(up, Math::Vector3D(0, 1, 0));

    float x = 0, y = 0, z = 0;
    alGetListener3f(AL_POSITION, &x, &y, &z);
    EXPECT_EQ(Math::Vector3D(x, y, z), Math::Vector3D(1, 2, 3));
    float gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(gain, 0.25f);
    EXPECT_EQ(alGetFloat(AL_SPEED_OF_SOUND), 100.0f);
    EXPECT_EQ(alGetFloat(AL_DOPPLER_FACTOR), 2.0f);

    // Refused values keep the cache.
    EXPECT_FALSE(engine.SetMasterVolume(-1.0f));
    EXPECT_EQ(engine.GetMasterVolume(), 0.25f);
    EXPECT_FALSE(engine.SetSpeedOfSound(-5.0f));
    EXPECT_EQ(engine.GetSpeedOfSound(), 100.0f);
    EXPECT_FALSE(engine.SetDopplerFactor(-1.0f));
    EXPECT_EQ(engine.GetDopplerFactor(), 2.0f);
}

// Indices 0 to 6 map in order onto the seven OpenAL models in the table, checked both on the
// context and in the engine's cached index.
TEST_F(SoundEngineTest, DistanceModels)
{
    const ALenum models[] = {AL_NONE,
                             AL_INVERSE_DISTANCE,
                             AL_INVERSE_DISTANCE_CLAMPED,
                             AL_LINEAR_DISTANCE,
                             AL_LINEAR_DISTANCE_CLAMPED,
                             AL_EXPONENT_DISTANCE,
                             AL_EXPONENT_DISTANCE_CLAMPED};
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_TRUE(engine.SetDistanceModel(i));
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), models[i]) << i;
        EXPECT_EQ(engine.GetDistanceModel(), i);
    }
    // Runs after the loop left index 6 in place, which is why out-of-range indices, stored as
    // given, must leave OpenAL on exponent clamped.
    for (int index : {9, -1})
    {
        EXPECT_TRUE(engine.SetDistanceModel(index));
        EXPECT_EQ(engine.GetDistanceModel(), index);
        EXPECT_EQ(alGetInteger(AL_DISTANCE_MODEL), AL_EXPONENT_DISTANCE_CLAMPED)
            << "out of range: OpenAL untouched";
    }
}

// Builds three persistent voices, two made here plus the music voice, and one one-shot, then
// checks that StopAll drops every one-shot and created voice and unloads every sound, yet keeps
// the music voice with nothing attached.
TEST_F(SoundEngineTest, StopAllKeepsTheMusicVoice)
{
    SoundData* sound = engine.LoadSound(WavOfBytes(16000), 0);
    // Half-second blocks: the stream does not run dry if the refills lag.
    SoundData* stream = engine.LoadStream(WavOfBytes(40000), 0.5f, 2);
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(stream, nullptr);
    // The third argument is looping, so these two voices keep going until StopAll.
    ASSERT_NE(engine.CreateVoice(sound, false, true), nullptr);
    ASSERT_NE(engine.CreateVoice(stream, false, true), nullptr);
    int lastId = 0;
    ASSERT_TRUE(engine.PlayOneShot(sound, &lastId, true, 1, 1));
    ASSERT_TRUE(engine.PlayMusic(stream, true, 0.5f, 1.0f));
    EXPECT_TRUE(engine.IsMusicPlaying());
    EXPECT_EQ(engine.GetPersistentVoiceCount(), 3u);
    EXPECT_EQ(engine.GetOneShotVoiceCount(), 1u);

    SoundVoice* music = engine.GetMusicVoice();
    const unsigned generation = engine.GetGeneration();
    engine.StopAll();
    EXPECT_NE(engine.GetGeneration(), generation) << "holders of voices learn they are gone";
    {
        SoundEngine other;
        // A fresh engine's generation differs from both values of this one, so a stale generation
        // cannot match another engine's.
        EXPECT_NE(other.GetGeneration(), engine.GetGeneration()) << "unique across engines";
        EXPECT_NE(other.GetGeneration(), generation);
    }
    EXPECT_EQ(engine.GetOneShotVoiceCount(), 0u);
    EXPECT_EQ(engine.GetPersistentVoiceCount(), 1u);
    EXPECT_EQ(engine.GetMusicVoice(), music);
    EXPECT_EQ(music->GetSoundData(), nullptr);
    EXPECT_EQ(engine.GetLoadedSoundCount(), 0u);
    EXPECT_EQ(engine.FindSound(TempPath("x"), 0), nullptr);
    EXPECT_FALSE(engine.IsMusicPlaying());

    // The next level plays its music on the same voice.
    SoundData* next = engine.LoadStream(WavOfBytes(40000), 0.5f, 2);
    ASSERT_NE(next, nullptr);
    SoundVoice* fresh = engine.CreateVoice(next, false, false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetId(), lastId + 1) << "ids go on counting across a level change";
    EXPECT_TRUE(engine.DestroyVoice(fresh));
    // The 0.8 passed here is the music gain read back below, which the music setters then change
    // on the same voice.
    EXPECT_TRUE(engine.PlayMusic(next, false, 0.8f, 1.0f));
    EXPECT_TRUE(engine.IsMusicPlaying());
    EXPECT_EQ(engine.GetMusicGain(), 0.8f);
    EXPECT_TRUE(engine.SetMusicGain(0.3f));
    EXPECT_EQ(engine.GetMusicGain(), 0.3f);
    EXPECT_TRUE(engine.SetMusicPitch(1.25f));
    EXPECT_EQ(engine.GetMusicPitch(), 1.25f);
    EXPECT_TRUE(engine.SetMusicLooping(true));
    EXPECT_TRUE(engine.IsMusicLooping());
    EXPECT_TRUE(engine.PauseMusic());
    EXPECT_FALSE(engine.IsMusicPlaying());
    EXPECT_TRUE(engine.RewindMusic());
    EXPECT_TRUE(engine.StopMusic());
}

// The 0.05 s blocks are 800 bytes, so the streaming thread refills during the 80 ms wait;
// UnloadAllSounds must then detach the playing voice, leaving it in VOICE_NO_SOUND yet still there
// for DestroyVoice.
TEST_F(SoundEngineTest, UnloadingDetachesVoices)
{
    SoundData* stream = engine.LoadStream(WavOfBytes(40000), 0.05f, 2);
    ASSERT_NE(stream, nullptr);
    SoundVoice* voice = engine.CreateVoice(stream, false, true);
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(engine.PlayVoice(voice));
    SleepMs(80);
    const unsigned generation = engine.GetGeneration();
    engine.UnloadAllSounds();
    EXPECT_NE(engine.GetGeneration(), generation);
    EXPECT_EQ(voice->GetSoundData(), nullptr);
    EXPECT_EQ(voice->GetMode(), VOICE_NO_SOUND);
    SleepMs(30); // the thread keeps servicing without touching the freed stream
    EXPECT_TRUE(engine.DestroyVoice(voice));
}

// With update period 5 and two 0.05 s streams playing, one as music, the engine is destroyed
// through the unique_ptr while its thread is busy, and must release the current context without
// crashing.
TEST(SoundEngineLife, DestroyedWhileStreaming)
{
    const std::string wav = WavOfBytes(40000);
    auto engine = std::make_unique<SoundEngine>();
    ASSERT_TRUE(engine->Initialize(-1, 5));
    SoundData* stream = engine->LoadStream(wav, 0.05f, 2);
    ASSERT_NE(stream, nullptr);
    SoundVoice* voice = engine->CreateVoice(stream, false, true);
    ASSERT_TRUE(engine->PlayVoice(voice));
    // Streams are not cached, so loading the same path again gives a second stream for the music
    // voice, here with three buffers.
    ASSERT_TRUE(engine->PlayMusic(engine->LoadStream(wav, 0.05f, 3), true, 1, 1));
    SleepMs(40);
    engine.reset();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}
