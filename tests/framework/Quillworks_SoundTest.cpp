// Sound objects and the level's juke box inside a running test game, on
// OpenAL's silent device. The end of a sound is made by stopping its voice,
// so nothing waits for audio.
#include "Framework_TestGame.h"
#include "ProgramCopy.h"

#include "core/Core_MemoryFile.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Sound.h"
#include "pal/PAL_Executable.h"
#include "sound/Sound_SoundEngine.h"
#include "sound/Sound_TestWav.h"

#include <cstdlib>
#include <filesystem>

using namespace FrameworkTest;
using Quillworks::Layer;

namespace {

// A static object, built before any test runs, selects OpenAL Soft's null driver; the last
// argument 0 keeps a value already set in the environment.
struct NullDevice {
    NullDevice() { setenv("ALSOFT_DRIVERS", "null", 0); }
} nullDevice;

Core::String Resource(const char* name)
{
    return Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Sounds\\" + name;
}

// A mono 8 kHz tone with at least `bytes` bytes of sound data.
std::string WavOfBytes(const std::string& name, unsigned bytes)
{
    const std::string path = SoundTest::TempPath(name);
    // bytes / 2 samples are asked for, so 262142 bytes give 131071 samples.
    SoundTest::WriteFile(path, SoundTest::SimpleWav(SoundTest::Sine16(bytes / 2, 1, 300.0, 0.3, 8000), 1, 8000));
    return path;
}

// Level 0: two layers at depths 3 and 5.
void TwoLayers(TestLevel& level)
{
    // The depths 3 and 5 are the z values ModesPlaceTheVoice expects for mode 2 on layers 0 and 1.
    Layer* near = new Layer(3.0f);
    level.AddLayer(near);
    Layer* far = new Layer(5.0f);
    level.AddLayer(far);
}

class SoundObjects : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // When the base fixture skips the test, the game is never started and engine stays null.
        if (IsSkipped())
            return;
        // Builder 0 makes the first level's layers; FirstFrame runs it so CurrentLevel and the
        // sound engine exist before each test.
        factory->builders[0] = TwoLayers;
        StartGame();
        FirstFrame();
        ASSERT_NE(CurrentLevel(), nullptr);
        engine = game->GetSoundEngine();
        ASSERT_NE(engine, nullptr);
    }

    // Adds the sound to layer `layer` and lets the layer adopt it.
    Quillworks::Sound* Place(Quillworks::Sound* sound, unsigned int layer = 0)
    {
        LayerAt(layer)->AddGameObject(sound);
        Frame();
        return sound;
    }

    size_t Voices() { return engine->GetPersistentVoiceCount() - 1; } // less the engine's music voice

    ::Sound::SoundEngine* engine = nullptr;
};

} // namespace

TEST_F(SoundObjects, ShortFilesShareTheirSoundLongOnesStreamEach)
{
    const Core::String shortFile = Resource("mhealthpacksound.wav");
    Core::Pointer<Quillworks::Sound> a = new Quillworks::Sound(shortFile, 1, 400, false, 0, false);
    Core::Pointer<Quillworks::Sound> b = new Quillworks::Sound(shortFile, 1, 400, false, 0, false);
    ASSERT_NE(a->GetSoundData(), nullptr);
    // Two sounds of the same short file get one data object from the cache.
    EXPECT_EQ(a->GetSoundData(), b->GetSoundData());
    EXPECT_EQ(a->GetFileName(), shortFile);

    struct Case {
        unsigned bytes;
        bool loadWhole;
        bool shared;
    } cases[] = {{262142, false, true}, {262144, false, false}, {300000, true, true}};
    for (const Case& c : cases) {
        const std::string path = WavOfBytes("long.wav", c.bytes);
        Core::Pointer<Quillworks::Sound> x = new Quillworks::Sound(path, 1, 400, false, 0, c.loadWhole);
        Core::Pointer<Quillworks::Sound> y = new Quillworks::Sound(path, 1, 400, false, 0, c.loadWhole);
        ASSERT_NE(x->GetSoundData(), nullptr) << c.bytes;
        EXPECT_EQ(x->GetSoundData() == y->GetSoundData(), c.shared) << c.bytes;
        // For unshared data this checks the two stream buffers; for shared data both sides are
        // false, so it always holds.
        EXPECT_EQ(x->GetSoundData()->GetBufferCount() == 2 && !c.shared, !c.shared) << c.bytes;
    }

    // A missing file leaves no data and an empty name; Play fails and the volume keeps its default
    // of 1.
    Core::Pointer<Quillworks::Sound> missing = new Quillworks::Sound("\\no\\such.wav", 1, 400, false, 0, false);
    EXPECT_EQ(missing->GetSoundData(), nullptr);
    EXPECT_TRUE(missing->GetFileName().empty());
    EXPECT_FALSE(missing->Play(false));
    EXPECT_FALSE(missing->IsPlaying());
    EXPECT_EQ(missing->GetVolume(), 1.0f);
}

TEST_F(SoundObjects, SettersIgnoreOutOfRangeValues)
{
    Core::Pointer<Quillworks::Sound> s = new Quillworks::Sound(Resource("mhealthpacksound.wav"), 0, 10, false, 0, false);
    struct Case {
        float volume, pitch;
        float expectVolume, expectPitch;
    } cases[] = {{0.5f, 2.0f, 0.5f, 2.0f}, {-1.0f, 0.0f, 0.5f, 2.0f}, {0.0f, -3.0f, 0.0f, 2.0f}, {0.7f, 0.5f, 0.7f, 0.5f}};
    for (const Case& c : cases) {
        s->SetVolume(c.volume);
        s->SetPitch(c.pitch);
        EXPECT_EQ(s->GetVolume(), c.expectVolume) << c.volume;
        EXPECT_EQ(s->GetPitch(), c.expectPitch) << c.pitch;
    }
    // a voice takes them over when played
    ASSERT_TRUE(s->Play(false));
    // The last accepted values, 0.7 and 0.5, are on the voice.
    EXPECT_EQ(s->GetVoice()->GetGain(), 0.7f);
    EXPECT_EQ(s->GetVoice()->GetPitch(), 0.5f);
    s->SetLooping(true);
    EXPECT_TRUE(s->GetVoice()->IsLooping());
    s->SetIntensity(250);
    EXPECT_EQ(s->GetIntensity(), 250.0f);
}

TEST_F(SoundObjects, PlayRestartAndFinishedVoices)
{
    Quillworks::Sound* s = Place(new Quillworks::Sound(Resource("mhealthpacksound.wav"), 0, 10, false, 0, false));
    ASSERT_TRUE(s->Play(false));
    ::Sound::SoundVoice* voice = s->GetVoice();
    const int id = voice->GetId();
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FALSE(s->Play(false)) << "already playing: keeps playing where it is";
    EXPECT_EQ(s->GetVoice(), voice);
    EXPECT_TRUE(s->Play(true)) << "restart stops and starts again";
    // Play(true) restarts on the same voice, so the id does not change.
    EXPECT_EQ(s->GetVoice()->GetId(), id);
    EXPECT_TRUE(voice->IsRelative()) << "mode 0 sounds at the listener";

    // Stopping the voice in the engine is how this test ends the sound; the sound notices only at
    // its next update.
    engine->StopVoice(voice); // played to its end
    Frame();
    EXPECT_EQ(s->GetVoice(), nullptr) << "dropped in the next update";
    EXPECT_FALSE(s->IsPlaying());
    // Voices() of 0 shows the engine keeps no voice for this sound besides music.
    EXPECT_EQ(Voices(), 0u);
    ASSERT_TRUE(s->Play(false));
    // With the old voice dropped, Play asks the engine for another, with a new id.
    EXPECT_NE(s->GetVoice()->GetId(), id) << "a new voice";

    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    s->Rewind();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(SoundObjects, ModesPlaceTheVoice)
{
    struct Case {
        int mode;
        unsigned int layer;
        bool listener;
        float z;
        bool placed;
    } cases[] = {
        {2, 0, false, 3.0f, true},  // own layer's depth
        {2, 1, false, 5.0f, true},
        {1, 0, false, 0.0f, true},  // no listener camera
        {1, 0, true, 5.0f, true},   // the listener camera stands in layer 1
        {0, 0, false, 0.0f, false}, // at the listener: not moved
        {7, 0, false, 0.0f, false},
    };
    Quillworks::Camera* camera = new Quillworks::Camera();
    LayerAt(1)->AddGameObject(camera);
    Frame();
    for (const Case& c : cases) {
        // The listener is set before each sound plays so mode 1 reads it in that case's frame; it
        // is cleared at the end so no later test sees this camera.
        Quillworks::Camera::SetActiveListener(c.listener ? camera : nullptr);
        Quillworks::Sound* s = Place(new Quillworks::Sound(Resource("mhealthpacksound.wav"), c.mode, 400, true, 0, false), c.layer);
        s->SetPosition(10, 20);
        ASSERT_TRUE(s->Play(false));
        Frame();
        ::Sound::SoundVoice* voice = s->GetVoice();
        ASSERT_NE(voice, nullptr) << c.mode;
        EXPECT_EQ(voice->IsRelative(), c.mode == 0) << c.mode;
        // The reference distance is the intensity passed to the constructor, 400, in every mode.
        EXPECT_EQ(voice->GetReferenceDistance(), 400.0f) << c.mode;
        if (c.placed) {
            EXPECT_EQ(voice->GetPosition().x, 10.0f) << c.mode;
            EXPECT_EQ(voice->GetPosition().y, 20.0f) << c.mode;
            EXPECT_EQ(voice->GetPosition().z, c.z) << c.mode << " " << c.layer;
        } else {
            // An unplaced voice stays at the origin although the sound stands at (10, 20).
            EXPECT_EQ(voice->GetPosition().x, 0.0f) << c.mode;
        }
        // Destroying the sound and running a frame lets its voice go before the next case.
        s->Destroy();
        Frame();
    }
    Quillworks::Camera::SetActiveListener(nullptr);
    EXPECT_EQ(Voices(), 0u) << "destroyed sounds leave no voice behind";
}

TEST_F(SoundObjects, LifeTimeEndDropsTheVoiceInThatUpdate)
{
    Quillworks::Sound* s = Place(new Quillworks::Sound(Resource("mhealthpacksound.wav"), 0, 10, true, 0, false));
    // At 1/60 s a frame the age is about 0.017 after the first frame and 0.033 after the second,
    // so the 0.02 life time ends in the second.
    s->SetLifeTime(0.02f);
    ASSERT_TRUE(s->Play(false));
    // hold keeps a reference, so s can still be read once it is destroyed.
    Core::Pointer<Quillworks::Sound> hold = s;
    Frame(); // age 1/60
    EXPECT_NE(s->GetVoice(), nullptr);
    Frame(); // age past the life time
    EXPECT_TRUE(s->IsDestroyRequested());
    EXPECT_EQ(s->GetVoice(), nullptr);
    EXPECT_EQ(Voices(), 0u);
}

TEST_F(SoundObjects, SaveThenLoadKeepsSettingsAndPlaysAgain)
{
    // Mode 2 with loadWhole true, so the loaded copy must reach the same cached data.
    Core::Pointer<Quillworks::Sound> s = new Quillworks::Sound(Resource("martbombsound.wav"), 2, 400, true, 0, true);
    s->SetVolume(0.4f);
    s->SetPitch(1.5f);
    s->SetPosition(-2600, -2600);
    ASSERT_TRUE(s->Play(false));

    Core::MemoryFile file;
    file << s;
    const Core::ByteBuffer& bytes = file.GetBuffer();
    const std::string text(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
    EXPECT_NE(text.find("martbombsound.wav"), std::string::npos);
    // Only the bare name is saved, so loading rebuilds the path under the executable's
    // Resources\Sounds.
    EXPECT_EQ(text.find("Resources"), std::string::npos) << "only the file name is stored";

    Core::MemoryFile in(bytes.GetData(), bytes.GetSize());
    Core::Pointer<Quillworks::Sound> loaded;
    in >> loaded;
    ASSERT_FALSE(in.Failed());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFileName(), Resource("martbombsound.wav"));
    EXPECT_EQ(loaded->GetMode(), 2);
    EXPECT_EQ(loaded->GetIntensity(), 400.0f);
    EXPECT_TRUE(loaded->GetLooping());
    EXPECT_TRUE(loaded->GetLoadWhole());
    EXPECT_EQ(loaded->GetVolume(), 0.4f);
    EXPECT_EQ(loaded->GetPitch(), 1.5f);
    EXPECT_TRUE(loaded->IsPlaying()) << "it was playing";
    EXPECT_EQ(loaded->GetSoundData(), s->GetSoundData()) << "loaded whole: shared through the cache";
}

TEST_F(SoundObjects, SavedNamesThatLeaveTheSoundsFolderLoadNothing)
{
    // No name is no sound; a name that is not plain fails the load. ':'
    // names no drive inside the folder: such a name loads, here no file.
    const struct {
        const char* name;
        bool fails;
    } cases[] = {{"..\\..\\secret.wav", true}, {"../x.wav", true}, {"a\\b.wav", true},
                 {"..", true}, {"C:x.wav", false}, {"", false}};
    for (const auto& c : cases) {
        const char* name = c.name;
        Core::MemoryFile file;
        Quillworks::GameObject plain;
        plain.Save(&file);
        // The record is a plain GameObject's followed by the sound's fields in save order with the
        // chosen name first; the other values are the same in every case.
        file << Core::String(name) << 1 << 0.0f << false << 1.0f << 1.0f << 10.0f << false << true;
        Core::Pointer<Quillworks::Sound> loaded = new Quillworks::Sound();
        loaded->Load(&file);
        // Only names that are not plain set the failed flag, yet every case ends with no data, no
        // name and nothing playing.
        EXPECT_EQ(c.fails, file.Failed()) << name;
        EXPECT_EQ(loaded->GetSoundData(), nullptr) << name;
        EXPECT_TRUE(loaded->GetFileName().empty()) << name;
        EXPECT_FALSE(loaded->IsPlaying()) << name;
    }
}

TEST_F(SoundObjects, CloneSharesTheFileAndSettingsNotTheVoice)
{
    Core::Pointer<Quillworks::Sound> s = new Quillworks::Sound(Resource("mhealthpacksound.wav"), 1, 300, true, 0, false);
    s->SetName("master");
    s->SetPosition(5, 6);
    s->SetVolume(0.25f);
    ASSERT_TRUE(s->Play(false));
    // Clone returns the base type, so the cast restores Sound; the class name check confirms it.
    Core::Pointer<Quillworks::Sound> copy = static_cast<Quillworks::Sound*>(s->Clone());
    EXPECT_STREQ(copy->GetClassName(), "Quillworks::Sound");
    EXPECT_EQ(copy->GetName(), "master");
    EXPECT_EQ(copy->GetPosition().y, 6.0f);
    EXPECT_EQ(copy->GetSoundData(), s->GetSoundData());
    EXPECT_EQ(copy->GetVolume(), 0.25f);
    EXPECT_EQ(copy->GetIntensity(), 300.0f);
    EXPECT_EQ(copy->GetVoice(), nullptr);
    EXPECT_FALSE(copy->IsPlaying());
}

TEST_F(SoundObjects, NetworkSyncCarriesThePlaybackState)
{
    Core::Pointer<Quillworks::Sound> s = new Quillworks::Sound(Resource("mhealthpacksound.wav"), 1, 300, true, 0, false);
    s->SetVolume(0.5f);
    ASSERT_TRUE(s->Play(false));
    Core::MemoryFile file;
    s->NetworkSyncSend(&file);
    // The replica starts with intensity 10 and no looping, so every checked value must come from
    // the received bytes.
    Core::Pointer<Quillworks::Sound> replica = new Quillworks::Sound(Resource("mhealthpacksound.wav"), 1, 10, false, 0, false);
    Core::MemoryFile in(file.GetBuffer().GetData(), file.GetBuffer().GetSize());
    replica->NetworkSyncReceive(&in);
    EXPECT_TRUE(replica->IsPlaying());
    EXPECT_EQ(replica->GetVolume(), 0.5f);
    EXPECT_EQ(replica->GetIntensity(), 300.0f);
    EXPECT_TRUE(replica->GetLooping());
}

TEST_F(SoundObjects, ALevelChangeTakesVoicesAndSoundsPlaysOnAfter)
{
    Core::Pointer<Quillworks::Sound> s = new Quillworks::Sound(Resource("mhealthpacksound.wav"), 0, 10, true, 0, false);
    ASSERT_TRUE(s->Play(false));
    // StopAll takes every voice and the loaded data from the engine, as at a level change.
    engine->StopAll();
    EXPECT_EQ(s->GetVoice(), nullptr);
    EXPECT_EQ(s->GetSoundData(), nullptr) << "the engine unloaded it";
    EXPECT_FALSE(s->IsPlaying());
    ASSERT_TRUE(s->Play(false)) << "loaded again on demand";
    EXPECT_TRUE(s->IsPlaying());
    // Dropping the last reference runs the destructor while the voice is still playing.
    s = nullptr;
    EXPECT_EQ(Voices(), 0u) << "the destructor lets its voice go";
}

TEST_F(SoundObjects, LevelJukeBoxPlaysWithTheLevelAndGoesWithIt)
{
    Quillworks::JukeBox* box = CurrentLevel()->CreateJukeBox(
        {Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\JukeBoxes\\JukeBox0\\MenuTheme.wav"});
    ASSERT_EQ(CurrentLevel()->GetJukeBox(), box);
    ASSERT_EQ(box->GetTrackCount(), 1u);
    box->SetRepeat(true);
    ASSERT_TRUE(box->PlayMusic(-1));
    box->SetMusicVolume(0.2f, 0);
    Frame();
    EXPECT_FLOAT_EQ(box->GetMusicVolume(), 0.2f) << "the level updates its juke box";
    EXPECT_GT(box->GetTimeInTrack(), 0.0f);
    // The next level has no juke box, and the old box's music leaves with it.
    game->GoToLevel(1);
    Frame();
    EXPECT_EQ(CurrentLevel()->GetJukeBox(), nullptr);
    EXPECT_EQ(Voices(), 0u) << "no music carries over";
}

// Whatever path a sound was made from, the file name it saves loads, and the
// sound saves again to the same bytes. Names with spaces and ':' are files
// like any other inside the sounds folder.
TEST_F(SoundObjects, SavedSoundNamesLoadAndSaveAgainTheSame)
{
    // The sounds made here go where the engine reads them.
    ProgramCopy::RestartInCopy({"Sounds"});
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PAL::GetExecutableDirectory()) / "Resources" / "Sounds";
    const std::string made[] = {"night rain.wav", "Level 1: boom.wav"};
    for (const std::string& name : made)
        fs::copy_file(WavOfBytes("made.wav", 800), folder / name, fs::copy_options::overwrite_existing);
    const std::string dir = PAL::GetExecutableDirectory();
    const std::string cases[] = {
        dir + "\\Resources\\Sounds\\martbombsound.wav",
        dir + "/Resources/Sounds/martbombsound.wav",
        dir + "\\Resources/Sounds\\night rain.wav",
        dir + "/Resources/Sounds/Level 1: boom.wav",
        "",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        Core::Pointer<Quillworks::Sound> sound = new Quillworks::Sound(path.c_str(), 1, 400, true, 0, false);
        // Every path, with either separator or both mixed, finds its data; only the empty path has
        // none, yet it still saves and loads the same bytes.
        EXPECT_EQ(path.empty(), sound->GetSoundData() == nullptr);
        Core::Pointer<Quillworks::Sound> loaded = new Quillworks::Sound();
        EXPECT_TRUE(SavesAgainTheSame(*sound, *loaded));
    }
}
