/*
 * Tests the engine's background stream thread by watching what it does to voices over time. It
 * drops one-shots that ended, turns ended persistent voices inactive, keeps only the tail buffer
 * of a looping two-part sound, refills and rewinds streams, and shuts down without sleeping out
 * its period. The thread works on its own schedule, so every check after a play polls with
 * WaitUntil instead of reading state once. Each fixture test gets a fresh engine that SetUp has
 * initialized. The SoundStreamThreadLife tests build their own engine to control Initialize and
 * Shutdown.
 */
#include "sound/Sound_SoundEngine.h"

#include <chrono>

#include <gtest/gtest.h>

#include "sound/Sound_TestSource.h"
#include "sound/Sound_TestWait.h"
#include "sound/Sound_TestWav.h"

using namespace Sound;
using namespace SoundTest;

namespace
{
// Passed as Initialize's second argument in SetUp; ShutdownDoesNotWaitForThePeriod passes 5000 in
// that place and StartsAndStopsRepeatedly passes 1.
const int period = 10;

class SoundStreamThreadTest : public ::testing::Test
{
protected:
    // An ASSERT here ends the test before its body runs, so no test body touches an engine that
    // failed to open a device.
    void SetUp() override { ASSERT_TRUE(engine.Initialize(-1, period)); }

    SoundEngine engine;
};
} // namespace

TEST_F(SoundStreamThreadTest, EndedOneShotIsDropped)
{
    // 2400 frames at MonoWav's default 8000 Hz is 0.3 s of sound.
    SoundData* sound = engine.LoadSound(MonoWav(2400), 0); // 0.3 s
    ASSERT_NE(sound, nullptr);
    int id = 0;
    ASSERT_TRUE(engine.PlayOneShot(sound, &id, false, 1, 1));
    const SoundVoice* voice = engine.FindVoiceById(id);
    ASSERT_NE(voice, nullptr);
    // The source handle is read while the voice can still be found; after the wait only this
    // handle is checked, never the voice pointer.
    const ALuint source = voice->GetSource();
    EXPECT_TRUE(alIsSource(source));
    // The 10 s limit is far above the 0.3 s sound, so only a thread that never drops the voice
    // fails here.
    ASSERT_TRUE(WaitUntil([&] { return engine.GetOneShotVoiceCount() == 0; }, 10000));
    EXPECT_EQ(engine.FindVoiceById(id), nullptr);
    EXPECT_FALSE(alIsSource(source)) << "the dropped voice's source is deleted";
}

TEST_F(SoundStreamThreadTest, OneShotKindsLiveUntilTheyEnd)
{
    const std::string wav = MonoWav(2400); // 0.3 s
    SoundData* twoPart = engine.LoadSound(wav, 0.5f);
    SoundData* stream = engine.LoadStream(wav, 0.05f, 2);
    ASSERT_TRUE(twoPart && stream);
    int a = 0, b = 0, loopingId = 0;
    ASSERT_TRUE(engine.PlayOneShot(twoPart, &a, false, 1, 1));
    ASSERT_TRUE(engine.PlayOneShot(stream, &b, false, 1, 1));
    // The third one-shot loops (true) and plays sound data of its own.
    ASSERT_TRUE(engine.PlayOneShot(engine.LoadSound(wav, 0.5f), &loopingId, true, 1, 1));
    // All three are counted before any of them has had time to end.
    EXPECT_EQ(engine.GetOneShotVoiceCount(), 3u);
    // The two 0.3 s one-shots that do not loop end and are dropped, leaving only the looping one.
    ASSERT_TRUE(WaitUntil([&] { return engine.GetOneShotVoiceCount() == 1; }, 10000));
    EXPECT_NE(engine.FindVoiceById(loopingId), nullptr) << "a looping one-shot stays";
    // Between two passes the tail may have run out for a moment.
    EXPECT_TRUE(WaitUntil([&] { return engine.IsVoicePlayingById(loopingId); }, 10000));
    // Stopping is what lets the thread drop a looping one-shot, bringing the count to zero.
    EXPECT_TRUE(engine.StopVoiceById(loopingId));
    ASSERT_TRUE(WaitUntil([&] { return engine.GetOneShotVoiceCount() == 0; }, 10000));
}

TEST_F(SoundStreamThreadTest, EndedPersistentVoicesTurnInactive)
{
    // 400 frames at 8000 Hz is 50 ms, so both voices end almost at once.
    const std::string wav = MonoWav(400);
    SoundData* whole = engine.LoadSound(wav, 0);
    SoundData* twoPart = engine.LoadSound(wav, 0.5f);
    ASSERT_TRUE(whole && twoPart);
    SoundVoice* a = engine.CreateVoice(whole, false, false);
    SoundVoice* b = engine.CreateVoice(twoPart, false, false);
    ASSERT_TRUE(engine.PlayVoice(a));
    ASSERT_TRUE(engine.PlayVoice(b));
    EXPECT_TRUE(engine.IsVoiceActive(a));
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(a); }, 10000));
    // A two-part voice that does not loop is done too, so its owner frees it.
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(b); }, 10000));
    // Ending a persistent voice does not remove it, so the count after both ended stays what the
    // engine holds.
    EXPECT_EQ(engine.GetPersistentVoiceCount(), 3u) << "persistent voices stay in the list";
    // An inactive persistent voice can be played again and goes through the same end.
    EXPECT_TRUE(engine.PlayVoice(a));
    EXPECT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(a); }, 10000))
        << "played and ended again";
}

TEST_F(SoundStreamThreadTest, LoopingTwoPartKeepsOnlyTheTail)
{
    const std::string wav = MonoWav(800); // intro 50 ms, tail 50 ms
    SoundData* twoPart = engine.LoadSound(wav, 0.5f);
    SoundData* whole = engine.LoadSound(wav, 0);
    ASSERT_TRUE(twoPart && whole);
    // The third argument of CreateVoice makes this voice loop; the voice after it does not.
    SoundVoice* looping = engine.CreateVoice(twoPart, false, true);
    // The voice after a looping two-part voice is still serviced.
    SoundVoice* after = engine.CreateVoice(whole, false, false);
    ASSERT_TRUE(engine.PlayVoice(looping));
    ASSERT_TRUE(engine.PlayVoice(after));
    // AL_LOOPING turns on only once the thread has moved the looping voice from intro to tail.
    ASSERT_TRUE(WaitUntil(
        [&] { return SourceInt(looping->GetSource(), AL_LOOPING) == AL_TRUE; }, 10000));
    // The one queued buffer is the tail; the intro buffer has been taken off.
    EXPECT_EQ(SourceInt(looping->GetSource(), AL_BUFFERS_QUEUED), 1);
    // The 0.1 s voice created after the looping one still ends, so the thread's pass goes on past
    // the looping voice.
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(after); }, 10000));
    // 250 ms is two and a half times the 0.1 s sound, so a voice that did not loop would have
    // stopped by now.
    SleepMs(250);
    EXPECT_TRUE(engine.IsVoicePlaying(looping));
    EXPECT_TRUE(engine.IsVoiceActive(looping));
    EXPECT_EQ(SourceInt(looping->GetSource(), AL_BUFFERS_QUEUED), 1);
}

TEST_F(SoundStreamThreadTest, StreamPlaysToTheEndThenRewinds)
{
    // The 0.3 s file loaded by LoadSoundOrStream with 1000 comes back holding two buffers.
    SoundData* stream = engine.LoadSoundOrStream(MonoWav(2400), 1000);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->GetBufferCount(), 2u);
    // 1.2 s in 0.2 s blocks: several refills, then the end. Two queued blocks
    // leave the thread 0.2 s of slack, so a busy machine does not starve it.
    SoundData* shortBlocks = engine.LoadStream(MonoWav(9600), 0.2f, 2);
    // 9600 frames is 1.2 s; at 0.2 s per block that is six blocks, with two queued at a time.
    SoundVoice* voice = engine.CreateVoice(shortBlocks, false, false);
    ASSERT_NE(voice, nullptr);
    // File position after loading, which includes the blocks already read; the rewind check
    // compares against it.
    const long afterLoad = ftell(shortBlocks->GetFile());

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.PlayVoice(voice));
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(voice); }, 10000));
    const double played =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // 1.1 instead of 1.2 leaves 0.1 s for timer and polling slack while still catching a stream
    // that stopped after its queued blocks.
    EXPECT_GE(played, 1.1) << "ended before the whole stream was heard";

    // Left ready to play again from the start.
    EXPECT_EQ(ftell(shortBlocks->GetFile()), afterLoad);
    // Two buffers queued again means the first blocks were read back from the start of the file.
    EXPECT_EQ(SourceInt(voice->GetSource(), AL_BUFFERS_QUEUED), 2);
    const auto again = std::chrono::steady_clock::now();
    ASSERT_TRUE(engine.PlayVoice(voice));
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsVoiceActive(voice); }, 10000));
    const double replayed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - again).count();
    // Same 1.1 s bound: a replay that started mid-file would end in well under a second.
    EXPECT_GE(replayed, 1.1) << "the second play did not start from the beginning";
}

TEST_F(SoundStreamThreadTest, LoopingStreamGoesOnFromTheStart)
{
    // 0.6 s in 0.2 s blocks: the queue keeps 0.2 s of slack for the thread.
    SoundData* stream = engine.LoadStream(MonoWav(4800), 0.2f, 2);
    SoundVoice* voice = engine.CreateVoice(stream, false, true);
    ASSERT_NE(voice, nullptr);
    // A looping stream keeps AL_LOOPING off; the thread loops it by reading the file from the
    // start again.
    EXPECT_EQ(SourceInt(voice->GetSource(), AL_LOOPING), AL_FALSE);
    ASSERT_TRUE(engine.PlayVoice(voice));
    // Twice the length of the sound.
    for (int i = 0; i < 12; ++i)
    {
        SleepMs(100);
        // 12 passes of 100 ms cover 1.2 s, twice the 0.6 s stream, and `i` names the pass that
        // failed.
        EXPECT_TRUE(engine.IsVoiceActive(voice)) << i;
    }
    // A thread starved for a whole block lets the source run dry until its
    // next pass restarts it.
    EXPECT_TRUE(WaitUntil([&] { return engine.IsVoicePlaying(voice); }, 10000));
    // Stopping ends the test with the loop halted.
    EXPECT_TRUE(engine.StopVoice(voice));
}

TEST_F(SoundStreamThreadTest, MusicStreamAfterATailLoopDoesNotStick)
{
    // The music voice first loops the tail of a two-part sound, then gets a
    // stream: the stream must move on past its first blocks.
    const std::string wav = MonoWav(800);
    // Music starts as a looping two-part sound of 0.1 s, so the music voice reaches its tail loop
    // quickly.
    ASSERT_TRUE(engine.PlayMusic(engine.LoadSound(wav, 0.5f), true, 1, 1));
    SoundVoice* music = engine.GetMusicVoice();
    ASSERT_TRUE(
        WaitUntil([&] { return SourceInt(music->GetSource(), AL_LOOPING) == AL_TRUE; }, 10000));

    // 4000 frames is 0.5 s; at 0.05 s per block that is ten blocks, with only two queued after
    // loading.
    SoundData* stream = engine.LoadStream(MonoWav(4000), 0.05f, 2);
    const long afterLoad = ftell(stream->GetFile());
    ASSERT_TRUE(engine.PlayMusic(stream, false, 1, 1));
    // The file position grows only if the thread reads blocks past the two queued at load.
    ASSERT_TRUE(WaitUntil([&] { return ftell(stream->GetFile()) > afterLoad; }, 10000));
}

TEST(SoundStreamThreadLife, ShutdownDoesNotWaitForThePeriod)
{
    SoundEngine engine;
    // A 5000 ms period: a shutdown that waited it out would take up to 5 s, well over the 2 s
    // bound.
    ASSERT_TRUE(engine.Initialize(-1, 5000));
    // Gives the thread time to start and reach its wait before shutdown.
    SleepMs(20);
    const auto start = std::chrono::steady_clock::now();
    engine.Shutdown();
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, 2.0);
}

TEST(SoundStreamThreadLife, StartsAndStopsRepeatedly)
{
    const std::string wav = MonoWav(4000);
    SoundEngine engine;
    for (int i = 0; i < 100; ++i)
    {
        // A period of 1 keeps the thread as busy as it can be; Initialize after Shutdown reuses
        // the same engine object.
        ASSERT_TRUE(engine.Initialize(-1, 1)) << i;
        // On rounds 0, 10, ..., 90, shutdown meets a looping stream in play, not an idle thread.
        if (i % 10 == 0)
        {
            SoundData* stream = engine.LoadStream(wav, 0.01f, 2);
            ASSERT_TRUE(engine.PlayMusic(stream, true, 1, 1)) << i;
        }
        engine.Shutdown();
    }
    // The last round ended with Shutdown, so the engine reports not initialized.
    EXPECT_FALSE(engine.IsInitialized());
}
