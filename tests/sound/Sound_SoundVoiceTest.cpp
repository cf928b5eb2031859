/*
 * Tests SoundVoice on its own, so steps the engine's thread would take, such as LoopTail and
 * RefillStream, are called by hand. Checks cover defaults and ids, setters that cache only what
 * OpenAL accepts, the mode and queued buffers that follow from the attached sound, and where the
 * looping flag may reach the source. They also cover how Stop refills a stream, what a two-part
 * sound plays after its tail loops, and that each operation waits for the lock given by SetLock.
 * The death test runs in a fresh process to see the first id handed out.
 */
#include "sound/Sound_SoundVoice.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestSource.h"
#include "sound/Sound_TestWait.h"
#include "sound/Sound_TestWav.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
// Voices here are driven by hand on a context of the test's own, with no
// streaming thread; an engine that is not initialised loads the sounds.
class SoundVoiceTest : public ::testing::Test
{
protected:
    // Opens the default device and makes a fresh context current; if an ASSERT fails here,
    // TearDown still runs and closes only what was opened.
    void SetUp() override
    {
        device = alcOpenDevice(nullptr);
        ASSERT_NE(device, nullptr);
        context = alcCreateContext(device, nullptr);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(alcMakeContextCurrent(context));
    }
    void TearDown() override
    {
        // Unloads first, while the context is still current, so the sounds' buffers are deleted on
        // the context that made them.
        engine.UnloadAllSounds();
        alcMakeContextCurrent(nullptr);
        if (context)
            alcDestroyContext(context);
        if (device)
            alcCloseDevice(device);
    }

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SoundEngine engine;
};
} // namespace

// Runs in a process of its own (re-executed, not forked), where no voice
// has been made yet; the first id is its exit code.
TEST(SoundVoiceIdDeathTest, FirstVoiceOfAProcessHasIdOne)
{
    // Exit codes 100 and 101 mark a device, context or source that could not be made, so only a
    // first id of 1 meets the expected exit code.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ALCdevice* device = alcOpenDevice(nullptr);
            ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
            if (!context || !alcMakeContextCurrent(context))
                std::_Exit(100);
            SoundVoice voice;
            if (!voice.CreateSource(false, false))
                std::_Exit(101);
            std::_Exit(voice.GetId());
        },
        ::testing::ExitedWithCode(1), "");
}

// Before CreateSource a voice has no source and sits in VOICE_NO_SOUND with 360-degree cones, unit
// gain and zero outer gain and reference distance; CreateSource then applies the relative and
// looping flags and refuses a second call.
TEST_F(SoundVoiceTest, NewVoiceDefaults)
{
    SoundVoice voice;
    EXPECT_FALSE(voice.IsCreated());
    EXPECT_EQ(voice.GetMode(), VOICE_NO_SOUND);
    EXPECT_EQ(voice.GetConeInnerAngle(), 360.0f);
    EXPECT_EQ(voice.GetConeOuterAngle(), 360.0f);
    EXPECT_EQ(voice.GetGain(), 1.0f);
    EXPECT_EQ(voice.GetConeOuterGain(), 0.0f);
    EXPECT_EQ(voice.GetReferenceDistance(), 0.0f);
    EXPECT_EQ(voice.GetSource(), 0u);

    ASSERT_TRUE(voice.CreateSource(true, true));
    EXPECT_FALSE(voice.CreateSource(true, true)) << "already created";
    EXPECT_TRUE(voice.IsCreated());
    EXPECT_NE(voice.GetSource(), 0u);
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_SOURCE_RELATIVE), AL_TRUE);
    EXPECT_TRUE(voice.IsLooping());

    SoundVoice next;
    ASSERT_TRUE(next.CreateSource(false, false));
    // Ids count up across voices, so the next voice made gets one more.
    EXPECT_EQ(next.GetId(), voice.GetId() + 1);
}

// For each property a good value must be accepted, cached and present on the source, and a bad one
// refused with the cache left at the good value.
TEST_F(SoundVoiceTest, PropertySettersCacheWhatOpenALTook)
{
    SoundVoice voice;
    ASSERT_TRUE(voice.CreateSource(false, false));
    // Checked before any table row, so a setter that wrote the outer angle into the inner slot
    // would show as a change from 360.
    ASSERT_TRUE(voice.SetConeOuterAngle(90));
    EXPECT_EQ(voice.GetConeOuterAngle(), 90.0f);
    EXPECT_EQ(voice.GetConeInnerAngle(), 360.0f) << "the outer angle went into the inner one";

    struct Case
    {
        const char* name;
        bool (SoundVoice::*set)(float);
        float (SoundVoice::*get)() const;
        ALenum property;
        // good must be a value OpenAL takes for the property and bad one it rejects, such as a
        // negative gain or an inner angle of 400.
        float good;
        float bad;
    } cases[] = {
        {"cone inner", &SoundVoice::SetConeInnerAngle, &SoundVoice::GetConeInnerAngle, AL_CONE_INNER_ANGLE, 45, 400},
        {"cone outer", &SoundVoice::SetConeOuterAngle, &SoundVoice::GetConeOuterAngle, AL_CONE_OUTER_ANGLE, 90, -1},
        {"gain", &SoundVoice::SetGain, &SoundVoice::GetGain, AL_GAIN, 0.5f, -1},
        {"min gain", &SoundVoice::SetMinGain, &SoundVoice::GetMinGain, AL_MIN_GAIN, 0.1f, -1},
        {"max gain", &SoundVoice::SetMaxGain, &SoundVoice::GetMaxGain, AL_MAX_GAIN, 0.9f, -2},
        {"cone outer gain", &SoundVoice::SetConeOuterGain, &SoundVoice::GetConeOuterGain, AL_CONE_OUTER_GAIN, 0.3f, 2},
        {"pitch", &SoundVoice::SetPitch, &SoundVoice::GetPitch, AL_PITCH, 1.5f, -1},
        {"rolloff", &SoundVoice::SetRolloffFactor, &SoundVoice::GetRolloffFactor, AL_ROLLOFF_FACTOR, 2, -1},
        {"reference", &SoundVoice::SetReferenceDistance, &SoundVoice::GetReferenceDistance, AL_REFERENCE_DISTANCE, 5, -1},
        {"max distance", &SoundVoice::SetMaxDistance, &SoundVoice::GetMaxDistance, AL_MAX_DISTANCE, 50, -1},
    };
    for (const Case& c : cases)
    {
        // Calls through the member pointers; the rows run in order on one voice, so the cone inner
        // row leaves 45 for the check after the loop.
        EXPECT_TRUE((voice.*c.set)(c.good)) << c.name;
        EXPECT_EQ((voice.*c.get)(), c.good) << c.name;
        float actual = 0;
        alGetSourcef(voice.GetSource(), c.property, &actual);
        EXPECT_EQ(actual, c.good) << c.name;
        EXPECT_FALSE((voice.*c.set)(c.bad)) << c.name;
        EXPECT_EQ((voice.*c.get)(), c.good) << c.name << ": refused value kept out of the cache";
    }
    EXPECT_EQ(voice.GetConeInnerAngle(), 45.0f) << "outer angle setter left the inner one alone";

    EXPECT_TRUE(voice.SetPosition(Math::Vector3D(1, 2, 3)));
    EXPECT_TRUE(voice.SetVelocity(Math::Vector3D(0, 0, 1)));
    EXPECT_TRUE(voice.SetDirection(Math::Vector3D(1, 0, 0)));
    EXPECT_EQ(voice.GetPosition(), Math::Vector3D(1, 2, 3));
    EXPECT_EQ(voice.GetVelocity(), Math::Vector3D(0, 0, 1));
    EXPECT_EQ(voice.GetDirection(), Math::Vector3D(1, 0, 0));
}

// Each kind of sound sets its own mode and queues its buffers on attach: one for a whole sound,
// two for intro and tail, and the stream's buffer count for a stream. A SoundData with no buffers
// is refused and leaves the voice empty, and in each case attaching null succeeds and detaches.
TEST_F(SoundVoiceTest, ModeFollowsTheSound)
{
    const std::string wav = MonoWav(8000);
    SoundData* whole = engine.LoadSound(wav, 0);
    SoundData* twoPart = engine.LoadSound(wav, 0.25f);
    SoundData* stream = engine.LoadStream(wav, 0.1f, 2);
    SoundData* stream3 = engine.LoadStream(wav, 0.1f, 3);
    ASSERT_TRUE(whole && twoPart && stream && stream3);
    SoundData noBuffers;

    const struct
    {
        SoundData* sound;
        bool attaches;
        int mode;
        ALint queued;
    } cases[] = {
        {whole, true, VOICE_STATIC, 1},
        {twoPart, true, VOICE_INTRO_TAIL, 2},
        {stream, true, VOICE_STREAM, 2},
        {stream3, true, VOICE_STREAM, 3},
        {&noBuffers, false, VOICE_NO_SOUND, 0},
    };
    for (const auto& c : cases)
    {
        SoundVoice voice;
        ASSERT_TRUE(voice.CreateSource(false, false));
        EXPECT_EQ(voice.AttachSound(c.sound), c.attaches);
        EXPECT_EQ(voice.GetMode(), c.mode);
        EXPECT_EQ(voice.GetSoundData(), c.attaches ? c.sound : nullptr);
        EXPECT_EQ(SourceInt(voice.GetSource(), AL_BUFFERS_QUEUED), c.queued);
        EXPECT_TRUE(voice.AttachSound(nullptr));
        EXPECT_EQ(voice.GetMode(), VOICE_NO_SOUND);
        EXPECT_EQ(voice.GetSoundData(), nullptr);
    }
}

// A static voice made with looping has AL_LOOPING set on its source; a stream must not, even after
// SetLooping(true), which then only records the flag.
TEST_F(SoundVoiceTest, LoopingReachesOnlyStaticSources)
{
    const std::string wav = MonoWav(8000);
    SoundData* whole = engine.LoadSound(wav, 0);
    SoundData* stream = engine.LoadStream(wav, 0.1f, 2);
    ASSERT_TRUE(whole && stream);

    SoundVoice voice;
    ASSERT_TRUE(voice.CreateSource(false, true));
    ASSERT_TRUE(voice.AttachSound(whole));
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_TRUE);

    // The stream loops by the thread's refills; a looping flag left on the
    // source would replay its first blocks forever.
    ASSERT_TRUE(voice.AttachSound(stream));
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_FALSE);
    EXPECT_TRUE(voice.SetLooping(true));
    EXPECT_TRUE(voice.IsLooping());
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_FALSE);

    // Clearing the flag while on the stream must still carry over: reattaching the whole sound
    // leaves the source not looping.
    EXPECT_TRUE(voice.SetLooping(false));
    ASSERT_TRUE(voice.AttachSound(whole));
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_FALSE);
}

// Splitting the 0.1 s sound in half gives a short intro; once a buffer is processed, LoopTail sets
// AL_LOOPING on the source, and attaching a stream next must clear it.
TEST_F(SoundVoiceTest, TailLoopFlagIsClearedByTheNextAttach)
{
    const std::string wav = MonoWav(800); // 0.1 s
    SoundData* twoPart = engine.LoadSound(wav, 0.5f);
    SoundData* stream = engine.LoadStream(MonoWav(8000), 0.1f, 2);
    ASSERT_TRUE(twoPart && stream);
    SoundVoice voice;
    ASSERT_TRUE(voice.CreateSource(false, true));
    ASSERT_TRUE(voice.AttachSound(twoPart));
    ASSERT_TRUE(voice.Play());
    ASSERT_TRUE(WaitUntil([&] { return voice.GetBuffersProcessed() >= 1; }, 10000));
    voice.LoopTail();
    ASSERT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_TRUE);

    ASSERT_TRUE(voice.AttachSound(stream));
    EXPECT_EQ(voice.GetMode(), VOICE_STREAM);
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_FALSE);
}

// ftell marks where the file stands once the first blocks are queued; a manual RefillStream after
// a processed buffer reads further, and Stop must seek back and queue the first two blocks again,
// leaving the source in AL_INITIAL and ready to play.
TEST_F(SoundVoiceTest, StopRefillsAStreamFromTheStart)
{
    SoundData* stream = engine.LoadStream(MonoWav(8000), 0.05f, 2); // 400-byte blocks
    ASSERT_NE(stream, nullptr);
    const long afterLoad = ftell(stream->GetFile());
    SoundVoice voice;
    ASSERT_TRUE(voice.CreateSource(false, false));
    ASSERT_TRUE(voice.AttachSound(stream));
    ASSERT_TRUE(voice.Play());
    ASSERT_TRUE(WaitUntil([&] { return voice.GetBuffersProcessed() >= 1; }, 10000));
    voice.RefillStream();
    ASSERT_GT(ftell(stream->GetFile()), afterLoad);

    ASSERT_TRUE(voice.Stop());
    EXPECT_FALSE(voice.IsActive());
    EXPECT_EQ(ftell(stream->GetFile()), afterLoad) << "the first blocks were read again";
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_SOURCE_STATE), AL_INITIAL);
    ASSERT_TRUE(voice.Play());
    EXPECT_TRUE(voice.IsPlaying());
}

// Once both parts have played out, LoopTail must leave only the tail queued, looping and playing;
// stop, rewind and play afterwards still queue just that one buffer, so the intro does not come
// back.
TEST_F(SoundVoiceTest, AfterTheTailLoopOnlyTheTailPlays)
{
    SoundData* twoPart = engine.LoadSound(MonoWav(800), 0.5f);
    ASSERT_NE(twoPart, nullptr);
    SoundVoice voice;
    ASSERT_TRUE(voice.CreateSource(false, true));
    ASSERT_TRUE(voice.AttachSound(twoPart));
    ASSERT_TRUE(voice.Play());
    // Let both parts finish before the loop step: it must queue the tail
    // again and resume.
    ASSERT_TRUE(WaitUntil([&] { return !voice.IsPlaying(); }, 10000));
    ASSERT_EQ(voice.GetBuffersProcessed(), 2);
    voice.LoopTail();
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_LOOPING), AL_TRUE);
    EXPECT_TRUE(voice.IsPlaying());

    ASSERT_TRUE(voice.Stop());
    ASSERT_TRUE(voice.Rewind());
    ASSERT_TRUE(voice.Play());
    EXPECT_EQ(SourceInt(voice.GetSource(), AL_BUFFERS_QUEUED), 1);
}

// Each case runs its call on one thread while another holds the voice's recursive mutex; the call
// must not finish until the holder lets go, and must then return true.
TEST_F(SoundVoiceTest, OperationsWaitForTheVoiceLock)
{
    SoundData* sound = engine.LoadSound(MonoWav(800), 0);
    ASSERT_NE(sound, nullptr);
    PAL::ThreadManager manager;
    PAL::MutexHandle mutex = manager.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    ASSERT_NE(mutex, nullptr);
    SoundVoice voice;
    voice.SetLock(&manager, mutex);
    ASSERT_TRUE(voice.CreateSource(false, false));
    ASSERT_TRUE(voice.AttachSound(sound));

    const struct
    {
        const char* name;
        std::function<bool()> call;
    } cases[] = {
        {"SetGain", [&] { return voice.SetGain(0.5f); }},
        {"SetPosition", [&] { return voice.SetPosition(Math::Vector3D(1, 0, 0)); }},
        {"SetLooping", [&] { return voice.SetLooping(true); }},
        {"Play", [&] { return voice.Play(); }},
        {"Pause", [&] { return voice.Pause(); }},
        {"IsPlayingOrPaused", [&] { return voice.IsPlayingOrPaused(); }},
        {"Stop", [&] { return voice.Stop(); }},
    };
    for (const auto& c : cases)
    {
        // Another thread (as the streaming thread would) holds the lock.
        std::atomic<bool> locked{false};
        std::atomic<bool> release{false};
        std::thread holder([&] {
            manager.LockMutex(mutex);
            locked = true;
            while (!release)
                SleepMs(1);
            manager.UnlockMutex(mutex);
        });
        ASSERT_TRUE(WaitUntil([&] { return locked.load(); }, 10000));
        std::atomic<bool> done{false};
        bool result = false;
        std::thread caller([&] {
            // result is written on the caller thread and read only after join, which orders the
            // two.
            result = c.call();
            done = true;
        });
        // A call that did not wait for the lock is expected to return within these 40 ms, so done
        // must still be false here.
        SleepMs(40);
        EXPECT_FALSE(done) << c.name << " ran while another thread held the voice lock";
        release = true;
        holder.join();
        caller.join();
        EXPECT_TRUE(done);
        EXPECT_TRUE(result) << c.name;
    }
    voice.SetLock(nullptr, nullptr);
}
