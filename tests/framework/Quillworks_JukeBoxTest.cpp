// The juke box's logic on OpenAL's silent device. Time in a track follows
// the update's dt; the end of a track is made by stopping its voice, so
// nothing here waits for audio to play.
#include "Framework_SaveTwice.h"
#include "ProgramCopy.h"
#include "framework/Quillworks_JukeBox.h"

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "framework/Quillworks_SavedPath.h"
#include "framework/Quillworks_SoundEngineAccess.h"
#include "pal/PAL_Executable.h"
#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestWav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

using Quillworks::JukeBox;
using Quillworks::Playlist;

namespace {

// Static, so it runs before any test opens a device; the final 0 leaves an ALSOFT_DRIVERS already
// in the environment in place.
struct NullDevice {
    NullDevice() { setenv("ALSOFT_DRIVERS", "null", 0); }
} nullDevice;

// A mono 8 kHz tone of the given length; 16.4 s and more are streamed.
std::string Track(const std::string& name, double seconds, double frequency = 300.0)
{
    // Samples come to seconds times 8000, so a 1 s track is 8000 mono samples at amplitude 0.3.
    const unsigned rate = 8000;
    const std::string path = SoundTest::TempPath(name);
    SoundTest::WriteFile(path, SoundTest::SimpleWav(SoundTest::Sine16(static_cast<unsigned>(seconds * rate), 1,
                                                                      frequency, 0.3, rate),
                                                    1, rate));
    return path;
}

// Each test gets its own initialized engine, installed as the override through which the juke box
// reaches sound.
class JukeBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engine.Initialize(-1, 10));
        Quillworks::SetSoundEngineOverride(&engine);
        // A fixed seed gives any use of std::rand, such as a shuffle, the same sequence on every
        // run.
        std::srand(7);
    }
    void TearDown() override
    {
        // The juke box is released while the override still points at the engine, so its
        // destructor can still reach the engine to let its voices go.
        box = nullptr;
        Quillworks::SetSoundEngineOverride(nullptr);
    }

    // Builds the juke box over the paths.
    JukeBox& Make(const std::vector<std::string>& paths)
    {
        // Converts the std::string paths to the Core::String list the constructor takes.
        std::vector<Core::String> list(paths.begin(), paths.end());
        box = new JukeBox(list);
        return *box;
    }

    // The current track "plays to its end".
    void EndCurrent()
    {
        ::Sound::SoundVoice* voice = box->GetCurrentVoice();
        ASSERT_NE(voice, nullptr);
        // The stopped voice counts as a track that ended; the next Update is what reacts to it.
        engine.StopVoice(voice);
    }

    size_t Voices() { return engine.GetPersistentVoiceCount() - 1; } // less the engine's music voice

    ::Sound::SoundEngine engine;
    // Reference-counted: assigning nullptr destroys the juke box, which
    // StopAllTakesTheVoicesAndTheJukeBoxCarriesOn uses to check its destructor.
    Core::Pointer<JukeBox> box;
};

} // namespace

TEST_F(JukeBoxTest, LoadsTracksIntoTheDefaultPlaylist)
{
    JukeBox& jb = Make({Track("a.wav", 1), "/no/such/track.wav", Track("b.wav", 20)});
    // Three paths but two tracks: the track count leaves the missing file out instead of failing.
    EXPECT_EQ(jb.GetTrackCount(), 2u) << "the missing file is left out";
    ASSERT_EQ(jb.GetPlaylistCount(), 1u);
    Playlist* list = jb.GetCurrentPlaylist();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetName(), "Default");
    ASSERT_EQ(list->GetTrackCount(), 2u);
    EXPECT_EQ(list->GetTrack(1).sound, jb.GetTrackSound(1));
    // b.wav is 20 s, above the 16.4 s streaming length, so it is held in two buffers.
    EXPECT_EQ(jb.GetTrackSound(1)->GetBufferCount(), 2u) << "a long track is streamed";
    // A fresh juke box has no current track, its playing flag clear, a target volume of 1 and no
    // fade time.
    EXPECT_EQ(jb.GetCurrentTrack(), -1);
    EXPECT_FALSE(jb.GetPlayingFlag());
    EXPECT_EQ(jb.GetTargetVolume(), 1.0f);
    EXPECT_EQ(jb.GetFadeTime(), 0.0f);
    // A negative fade time is stored as 0.
    jb.SetFadeTime(-3);
    EXPECT_EQ(jb.GetFadeTime(), 0.0f);

    EXPECT_TRUE(list->AllPlayed() == false);
    // The missing file is refused, while 512 accepts the file name of a track the juke box has
    // loaded.
    EXPECT_FALSE(list->AddTrack("/no/such/track.wav", 1));
    EXPECT_TRUE(list->AddTrack(jb.GetTrackSound(0)->GetFileName(), -4));
    EXPECT_EQ(list->GetTrack(2).loopCount, 0) << "negative loop counts become 0";
    Playlist orphan;
    // A playlist made on its own, with no owning juke box, accepts no track, not even a loaded
    // one.
    EXPECT_FALSE(orphan.AddTrack(jb.GetTrackSound(0)->GetFileName(), 0));
    EXPECT_TRUE(orphan.AllPlayed()) << "an empty playlist has played";
}

TEST_F(JukeBoxTest, CrossFadeStartsTheNextTrackAtFadeTimeBeforeTheEnd)
{
    // Two 60 s tracks at different pitches, with a 2 s fade.
    JukeBox& jb = Make({Track("one.wav", 60), Track("two.wav", 60, 500)});
    jb.SetFadeTime(2.0f);
    ASSERT_TRUE(jb.PlayMusic(0));
    ::Sound::SoundVoice* first = jb.GetCurrentVoice();
    jb.Update(0.5f);
    // The fade-in rises by dt over the fade time: 0.5 / 2 gives 0.25.
    EXPECT_EQ(first->GetGain(), 0.25f) << "the first track fades in too";
    int updates = 1;
    while (jb.GetCurrentTrack() == 0 && updates < 200) {
        jb.Update(0.5f);
        ++updates;
    }
    // 116 updates of 0.5 s reach 58 s, which is 60 s less the 2 s fade: that is when the next
    // track starts.
    EXPECT_EQ(updates, 116) << "58 s of 0.5 s updates";
    ASSERT_EQ(jb.GetFadingVoice(), first);
    // -0.5 per second takes gain 1 down to 0 over the 2 s left.
    EXPECT_FLOAT_EQ(jb.GetFadeOutRate(), -0.5f) << "from full volume over the 2 s left";
    ::Sound::SoundVoice* second = jb.GetCurrentVoice();
    ASSERT_NE(second, nullptr);
    // gains after each further update: the new one rises and the old one
    // falls over the 2 s that were left
    struct Step {
        // rising is the new track's gain and falling the old one's, after each 0.5 s update, in
        // steps of 0.25.
        float rising, falling;
    } steps[] = {{0.25f, 0.75f}, {0.5f, 0.5f}, {0.75f, 0.25f}, {1.0f, 0.0f}};
    EXPECT_FLOAT_EQ(second->GetGain(), steps[0].rising);
    EXPECT_FLOAT_EQ(first->GetGain(), steps[0].falling);
    for (int i = 1; i < 4; ++i) {
        jb.Update(0.5f);
        EXPECT_FLOAT_EQ(second->GetGain(), steps[i].rising) << i;
        // The final 0.0 is not checked, because the old voice is dropped on reaching gain 0.
        if (steps[i].falling > 0) {
            EXPECT_FLOAT_EQ(first->GetGain(), steps[i].falling) << i;
        }
    }
    EXPECT_EQ(jb.GetFadingVoice(), nullptr) << "the faded voice is dropped at gain 0";
    // After the fade only the new track's voice remains.
    EXPECT_EQ(Voices(), 1u);
    EXPECT_EQ(jb.GetCurrentTrack(), 1);
}

TEST_F(JukeBoxTest, FadesWithoutTimeNeverDivideByZero)
{
    JukeBox& jb = Make({Track("a.wav", 30), Track("b.wav", 30, 500)});
    ASSERT_TRUE(jb.PlayMusic(0));
    // a current voice at gain 0 (it has not had an update yet) fades out
    // over no time: the rate must be 0, not 0/0
    ASSERT_TRUE(jb.PlayMusic(1));
    // The current voice has had no update, so its gain is 0 and there is no fade time: the rate
    // must be 0 rather than 0/0.
    EXPECT_FALSE(std::isnan(jb.GetFadeOutRate()));
    EXPECT_EQ(jb.GetFadeOutRate(), 0.0f);
    ASSERT_NE(jb.GetFadingVoice(), nullptr);
    jb.Update(0.016f);
    EXPECT_EQ(jb.GetFadingVoice(), nullptr) << "dropped at the next update";
    EXPECT_EQ(Voices(), 1u);

    // the update's own cross-fade with no time left: remaining <= 0
    int updates = 0;
    // b.wav is 30 s, so 30 updates of 1 s end it; with no fade time, no cross-fade is started and
    // no NaN may appear on the way.
    while (jb.GetCurrentVoice() && updates < 40) {
        jb.Update(1.0f);
        ++updates;
        EXPECT_FALSE(std::isnan(jb.GetFadeOutRate()));
    }
    EXPECT_EQ(updates, 30);
    EXPECT_EQ(jb.GetFadingVoice(), nullptr) << "nothing left to fade over";
    EXPECT_EQ(Voices(), 0u) << "finished voices do not linger";
    EXPECT_EQ(jb.GetCurrentTrack(), 1) << "after the last track, no repeat: the music ran out";
    // The playing flag stays set after the last track, but IsPlaying is false because no voice
    // sounds.
    EXPECT_TRUE(jb.GetPlayingFlag()) << "between tracks: playing stays set";
    EXPECT_FALSE(jb.IsPlaying());

    jb.StopMusic();
    EXPECT_EQ(Voices(), 0u);
}

TEST_F(JukeBoxTest, OneTrackRepeatingStartsAgainWithANewVoice)
{
    JukeBox& jb = Make({Track("a.wav", 30)});
    jb.SetRepeat(true);
    // Track -1 asks for the juke box's own choice; with one track it is track 0.
    ASSERT_TRUE(jb.PlayMusic(-1));
    jb.Update(0.016f);
    ::Sound::SoundVoice* before = jb.GetCurrentVoice();
    const int beforeId = before->GetId();
    // Ending the only track with repeat on must start it again on a fresh voice, as shown by the
    // different id.
    EndCurrent();
    jb.Update(0.016f);
    ASSERT_NE(jb.GetCurrentVoice(), nullptr);
    EXPECT_NE(jb.GetCurrentVoice()->GetId(), beforeId) << "a new voice";
    EXPECT_EQ(jb.GetCurrentTrack(), 0);
    EXPECT_TRUE(jb.IsPlaying());
    // Wrapping around clears the played marks, so the playlist no longer reports all played.
    EXPECT_FALSE(jb.GetCurrentPlaylist()->AllPlayed()) << "the marks were cleared";
    EXPECT_EQ(Voices(), 1u);
}

TEST_F(JukeBoxTest, ShuffleWithoutRepeatPlaysEachTrackOnceThenStops)
{
    JukeBox& jb = Make({Track("a.wav", 30), Track("b.wav", 30, 400), Track("c.wav", 30, 500)});
    jb.SetShuffle(true);
    ASSERT_TRUE(jb.PlayMusic(-1));
    // The first choice, then one push per loop pass that leaves a voice: the first two passes
    // push, and the third finds nothing left to play.
    std::vector<int> order{jb.GetCurrentTrack()};
    for (int i = 0; i < 3; ++i) {
        jb.Update(0.016f);
        EndCurrent();
        jb.Update(0.016f);
        if (jb.GetCurrentVoice())
            order.push_back(jb.GetCurrentTrack());
    }
    ASSERT_EQ(order.size(), 3u);
    // Three different tracks in three plays: shuffle repeats none of them before all have played.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 3u);
    EXPECT_TRUE(jb.GetPlayingFlag());
    EXPECT_FALSE(jb.IsPlaying());
    EXPECT_EQ(jb.GetCurrentVoice(), nullptr);
}

TEST_F(JukeBoxTest, LoopCountPlaysATrackAgainOnItsVoiceWithoutCrossFade)
{
    JukeBox& jb = Make({Track("a.wav", 30), Track("b.wav", 30, 500)});
    // A second playlist where track 0 is added with a loop count of 2 and track 1 with none.
    Playlist* list = jb.CreatePlaylist("twice more");
    ASSERT_TRUE(list->AddTrack(jb.GetTrackSound(0)->GetFileName(), 2));
    ASSERT_TRUE(list->AddTrack(jb.GetTrackSound(1)->GetFileName(), 0));
    ASSERT_TRUE(jb.SetCurrentPlaylist("twice more"));
    jb.SetFadeTime(2.0f);
    ASSERT_TRUE(jb.PlayMusic(0));
    ::Sound::SoundVoice* voice = jb.GetCurrentVoice();
    // Track 0 plays three times in all: two loops, then its last play.
    for (int play = 1; play <= 2; ++play) {
        // within the fade time of the end: the track will loop, so no
        // cross-fade yet
        for (int i = 0; i < 29; ++i)
            jb.Update(1.0f);
        EXPECT_EQ(jb.GetFadingVoice(), nullptr) << play;
        EXPECT_EQ(jb.GetCurrentTrack(), 0);
        EndCurrent();
        jb.Update(0.016f);
        // A loop replays on the same voice, at full gain, with no fade, and the loop counter
        // counts the replays.
        EXPECT_EQ(jb.GetCurrentVoice(), voice) << "the same voice plays again";
        EXPECT_EQ(jb.GetLoopCounter(), play);
        EXPECT_EQ(voice->GetGain(), 1.0f);
    }
    // the third play cross-fades into the next track 2 s before its end
    for (int i = 0; i < 27; ++i)
        jb.Update(1.0f);
    EXPECT_EQ(jb.GetFadingVoice(), nullptr);
    jb.Update(1.0f);
    EXPECT_EQ(jb.GetFadingVoice(), voice);
    EXPECT_EQ(jb.GetCurrentTrack(), 1);
}

TEST_F(JukeBoxTest, PlayMusicChoicesAndVolume)
{
    JukeBox& jb = Make({Track("a.wav", 30), Track("b.wav", 30, 500)});
    // before any music: nothing changes
    jb.SetMusicVolume(0.2f, 0);
    EXPECT_EQ(jb.GetTargetVolume(), 1.0f);
    EXPECT_EQ(jb.GetMusicVolume(), 0.0f);
    EXPECT_FALSE(jb.IsPlaying());

    // 7 is past the last track, and without shuffle the juke box falls back to track 0.
    ASSERT_TRUE(jb.PlayMusic(7));
    EXPECT_EQ(jb.GetCurrentTrack(), 0) << "past the end, no shuffle: track 0";
    jb.Update(0.016f);
    EXPECT_EQ(jb.GetMusicVolume(), 1.0f);
    jb.SetMusicVolume(0.5f, 1.0f);
    // The rate is (target - volume) / time: (0.5 - 1) / 1 = -0.5, so 0.5 s later the volume is
    // 0.75.
    EXPECT_FLOAT_EQ(jb.GetVolumeRate(), -0.5f);
    jb.Update(0.5f);
    EXPECT_FLOAT_EQ(jb.GetMusicVolume(), 0.75f);
    jb.Update(2.0f);
    // The 2 s update would go past 0.5; the volume stops at the target.
    EXPECT_FLOAT_EQ(jb.GetMusicVolume(), 0.5f) << "stops at the target";
    jb.SetMusicVolume(0.8f, -1.0f);
    // A negative fade time sets the volume at once, with a rate of 0.
    EXPECT_EQ(jb.GetVolumeRate(), 0.0f) << "a fade below zero jumps";

    // playing the track that is fading out drops the fading voice at once
    jb.SetFadeTime(3.0f);
    ASSERT_TRUE(jb.PlayMusic(1));
    EXPECT_NE(jb.GetFadingVoice(), nullptr);
    // Track 0 is the one fading out, so its fading voice is dropped; track 1's voice becomes the
    // fading one.
    ASSERT_TRUE(jb.PlayMusic(0));
    ASSERT_NE(jb.GetFadingVoice(), nullptr);
    EXPECT_EQ(jb.GetFadingVoice()->GetSoundData(), jb.GetTrackSound(1));
    ASSERT_TRUE(jb.PlayMusic(1));
    EXPECT_EQ(jb.GetFadingVoice()->GetSoundData(), jb.GetTrackSound(0));
    // Two voices at most: one current and one fading.
    EXPECT_EQ(Voices(), 2u);

    jb.NextTrack();
    // With no repeat, NextTrack on the last track stays there.
    EXPECT_EQ(jb.GetCurrentTrack(), 1) << "no track after the last";
    jb.PreviousTrack();
    EXPECT_EQ(jb.GetCurrentTrack(), 0);
    EXPECT_FALSE(jb.SetCurrentPlaylist("none"));
    jb.StopMusic();
    // StopMusic clears the track back to -1 and drops the playing flag.
    EXPECT_EQ(jb.GetCurrentTrack(), -1);
    EXPECT_FALSE(jb.GetPlayingFlag());
}

TEST_F(JukeBoxTest, StopAllTakesTheVoicesAndTheJukeBoxCarriesOn)
{
    JukeBox& jb = Make({Track("a.wav", 30), Track("b.wav", 30, 500)});
    jb.SetFadeTime(1.0f);
    ASSERT_TRUE(jb.PlayMusic(0));
    jb.Update(0.5f);
    ASSERT_TRUE(jb.PlayMusic(1));
    ASSERT_NE(jb.GetFadingVoice(), nullptr);
    // StopAll, as on a level change, takes every voice the juke box held.
    engine.StopAll(); // a level change
    EXPECT_EQ(jb.GetCurrentVoice(), nullptr) << "voices the engine dropped are forgotten";
    EXPECT_EQ(jb.GetFadingVoice(), nullptr);
    jb.Update(0.016f);
    ASSERT_EQ(jb.GetTrackCount(), 2u);
    // The next Update loads the tracks again, and the playlist entry points at the new sound.
    ASSERT_NE(jb.GetTrackSound(0), nullptr) << "tracks are loaded again";
    EXPECT_EQ(jb.GetCurrentPlaylist()->GetTrack(0).sound, jb.GetTrackSound(0));
    ASSERT_TRUE(jb.PlayMusic(0));
    EXPECT_TRUE(jb.IsPlaying());
    // The destructor lets go of the playing voice, leaving none.
    box = nullptr; // the destructor lets its voice go
    EXPECT_EQ(Voices(), 0u);
}

TEST_F(JukeBoxTest, SaveThenLoadInAnotherDirectoryKeepsPlaylistsAndState)
{
    // tracks loaded from some other game directory, under the layout a
    // save keeps; loading finds them under this program's directory
    namespace fs = std::filesystem;
    const fs::path root = fs::path(SoundTest::TempPath("elsewhere"));
    // The save keeps a track's path from its Resources folder on, so the temporary root is laid
    // out the same way.
    const fs::path folder = root / "Resources" / "JukeBoxes" / "JukeBox0";
    fs::create_directories(folder);
    const std::string theme = Track("theme.wav", 2);
    fs::copy_file(theme, folder / "MenuTheme.wav");
    // Backslashes, the form the engine path is given in here.
    const std::string enginePath = root.string() + "\\Resources\\JukeBoxes\\JukeBox0\\MenuTheme.wav";
    // Precondition: a file at the same relative path under the program's directory, where loading
    // will look for it.
    ASSERT_TRUE(fs::exists(std::string(PAL::GetExecutableDirectory()) + "/Resources/JukeBoxes/JukeBox0/MenuTheme.wav"));

    JukeBox& jb = Make({enginePath});
    ASSERT_EQ(jb.GetTrackCount(), 1u);
    Playlist* mine = jb.CreatePlaylist("mine");
    ASSERT_TRUE(mine->AddTrack(enginePath, 3));
    ASSERT_TRUE(jb.SetCurrentPlaylist("mine"));
    jb.SetRepeat(true);
    jb.SetFadeTime(1.5f);
    ASSERT_TRUE(jb.PlayMusic(0));
    jb.Update(0.25f);

    Core::MemoryFile file;
    file << box;
    // The original folder is removed, so the loaded track can only come from the program's
    // directory.
    fs::remove_all(root);

    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    Core::Pointer<JukeBox> loaded;
    in >> loaded;
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetTrackCount(), 1u);
    // The loaded path is the program's directory followed by the saved Resources part.
    EXPECT_EQ(loaded->GetTrackSound(0)->GetFileName(),
              Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\JukeBoxes\\JukeBox0\\MenuTheme.wav");
    // Loading rebuilds the default playlist once; the saved "Default" does not add a second.
    ASSERT_EQ(loaded->GetPlaylistCount(), 2u) << "no second Default";
    EXPECT_EQ(loaded->GetPlaylist(0)->GetName(), "Default");
    EXPECT_EQ(loaded->GetPlaylist(1)->GetName(), "mine");
    for (unsigned int i = 0; i < 2; ++i) {
        Playlist* list = loaded->GetPlaylist(i);
        ASSERT_EQ(list->GetTrackCount(), 1u) << list->GetName() << ": its track is found again";
        EXPECT_EQ(list->GetTrack(0).sound, loaded->GetTrackSound(0));
        // Each loaded playlist is tied back to its juke box, and its track points at the juke
        // box's loaded sound.
        EXPECT_EQ(list->GetOwner(), loaded.Get());
    }
    EXPECT_EQ(loaded->GetPlaylist(1)->GetTrack(0).loopCount, 3);
    EXPECT_EQ(loaded->GetCurrentPlaylist(), loaded->GetPlaylist(1));
    EXPECT_TRUE(loaded->GetRepeat());
    EXPECT_FALSE(loaded->GetShuffle());
    EXPECT_EQ(loaded->GetFadeTime(), 1.5f);
    EXPECT_EQ(loaded->GetTargetVolume(), 1.0f);
    // it was playing: the same track starts again from its beginning
    EXPECT_TRUE(loaded->IsPlaying());
    EXPECT_EQ(loaded->GetCurrentTrack(), 0);
    // The saved 0.25 s into the track is not restored; the track restarts at 0.
    EXPECT_EQ(loaded->GetTimeInTrack(), 0.0f);

    // a second round trip gives the same picture
    Core::MemoryFile again;
    again << loaded;
    Core::MemoryFile in2(again.GetBuffer().GetData(), again.GetBuffer().GetSize());
    // Saving the loaded juke box and loading it again must keep both playlists and the track in
    // "mine".
    Core::Pointer<JukeBox> twice;
    in2 >> twice;
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->GetPlaylistCount(), 2u);
    EXPECT_EQ(twice->GetPlaylist(1)->GetTrackCount(), 1u);
}

TEST_F(JukeBoxTest, SavedTrackPathsStayInsideTheResourcesFolder)
{
    // ResourcePart keeps the path from its Resources folder on.
    EXPECT_EQ(Quillworks::ResourcePart("C:\\Game\\Resources\\JukeBoxes\\JukeBox0\\a.wav"),
              "\\Resources\\JukeBoxes\\JukeBox0\\a.wav");
    // The lower-case "\resources" is searched for first, so the result starts at it even though
    // "Resources" appears later.
    EXPECT_EQ(Quillworks::ResourcePart("\\x\\resources\\a\\Resources\\b.wav"), "\\resources\\a\\Resources\\b.wav")
        << "lower case is looked for first";
    EXPECT_EQ(Quillworks::ResourcePart("\\x\\resources\\a\\b.wav"), "\\resources\\a\\b.wav");
    // A path with no resources folder gives an empty string.
    EXPECT_EQ(Quillworks::ResourcePart("/tmp/a.wav"), "");

    // A track saved from outside the resources is an empty path and is
    // skipped; a path that leaves them fails the load.
    const struct {
        // fails says whether loading this stored path must mark the file as failed.
        const char* path;
        bool fails;
    } stored[] = {{"\\Resources\\..\\..\\..\\etc\\passwd", true},
                  {"\\etc\\passwd", true},
                  {"\\Resources\\JukeBoxes\\..\\..\\x.wav", true},
                  {"\\Resources\\JukeBoxes\\C:x.wav", false},
                  {"", false},
                  {"\\Resources\\", true}};
    for (const auto& c : stored) {
        Core::MemoryFile file;
        // A hand-written save holding one track with the given path, followed by the remaining
        // fields of a save.
        file << 1u << Core::String(c.path) << 0u << static_cast<unsigned char>(0) << 0u << 0u
             << false << false << false << 1.0f << 0.0f << 0.0f << 0.0f << 0.0f << false;
        // Every row loads no track: rejected paths fail, and the rest name no file that exists.
        JukeBox jb;
        jb.Load(&file);
        EXPECT_EQ(c.fails, file.Failed()) << c.path;
        EXPECT_EQ(jb.GetTrackCount(), 0u) << c.path;
        if (!c.fails) {
            // Without failure the juke box still ends up with its one default playlist.
            EXPECT_EQ(jb.GetPlaylistCount(), 1u) << c.path;
        }
    }
}

// Whatever path a track was loaded from inside the resources folder, the
// juke box saves it, loads it, and saves again to the same bytes, its
// playlist naming the track as it was saved. Folder and file names may hold
// spaces and ':'.
TEST_F(JukeBoxTest, SavedTrackNamesLoadAndSaveAgainTheSame)
{
    // The folder made here goes where the engine reads tracks.
    ProgramCopy::RestartInCopy({"JukeBoxes/JukeBox0"});
    namespace fs = std::filesystem;
    // The folder name holds a space and ':', to show such names survive a save.
    const std::string dir = PAL::GetExecutableDirectory();
    const fs::path folder = fs::path(dir) / "Resources" / "JukeBoxes" / "Level 1: night";
    fs::create_directories(folder);
    fs::copy_file(Track("night.wav", 1), folder / "night theme.wav", fs::copy_options::overwrite_existing);
    // Backslashes, forward slashes and a mix all name the same file, and the last path uses the
    // space and ':' folder.
    for (const std::string& path : {dir + "\\Resources\\JukeBoxes\\JukeBox0\\MenuTheme.wav",
                                    dir + "/Resources/JukeBoxes/JukeBox0/MenuTheme.wav",
                                    dir + "\\Resources/JukeBoxes\\JukeBox0/MenuTheme.wav",
                                    dir + "\\Resources\\JukeBoxes\\Level 1: night\\night theme.wav"}) {
        SCOPED_TRACE(path);
        JukeBox& jb = Make({path});
        ASSERT_EQ(jb.GetTrackCount(), 1u);
        JukeBox loaded;
        // SavesAgainTheSame saves jb, loads the bytes into loaded and checks that saving loaded
        // gives the same bytes.
        EXPECT_TRUE(FrameworkTest::SavesAgainTheSame(jb, loaded));
        ASSERT_EQ(loaded.GetTrackCount(), 1u);
        ASSERT_EQ(loaded.GetCurrentPlaylist()->GetTrackCount(), 1u);
        // A level change loads the tracks again; the record, named as saved,
        // follows its track.
        engine.StopAll();
        // After StopAll, the update loads the tracks again, and the playlist entry, named as it
        // was saved, must point at the reloaded sound.
        loaded.Update(0.016f);
        ASSERT_NE(loaded.GetTrackSound(0), nullptr);
        EXPECT_EQ(loaded.GetCurrentPlaylist()->GetTrack(0).sound, loaded.GetTrackSound(0));
    }
}
