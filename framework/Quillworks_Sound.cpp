/*
 * A game object holding one sound's data and at most one voice from the framework's sound engine.
 * Every engine-facing method first calls Engine(), which drops the cached voice and data when the
 * engine is missing, has been replaced, or has moved to a new generation, and then records the
 * current engine and generation. Play reloads the data by file name after such a loss, creates a
 * voice when there is none and pushes volume, pitch and looping onto it. Update places the voice
 * by mode and frees it once it is inactive. Save, Load and network sync carry the settings and the
 * playing state.
 */
#include "framework/Quillworks_Sound.h"

#include "core/Core_Path.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_Camera.h"
#include "framework/Quillworks_Layer.h"
#include "framework/Quillworks_ScriptHost.h"
#include "framework/Quillworks_SoundEngineAccess.h"
#include "math/Math_Vector3D.h"
#include "pal/PAL_Executable.h"
#include "sound/Sound_SoundEngine.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Sound, "Quillworks::Sound")

namespace {

// The file name without its folders; either separator ends a folder, as
// paths come in the engine's form and in the native one.
Core::String FileNamePart(const Core::String& path)
{
    // Both separators count: "a/b\c.wav" gives "c.wav"; a path with no separator comes back whole.
    const std::size_t at = path.find_last_of("\\/");
    return at == Core::String::npos ? path : path.SubstringFrom(static_cast<unsigned int>(at + 1));
}

::Sound::SoundData* LoadSoundData(::Sound::SoundEngine* engine, const Core::String& path, float split, bool loadWhole)
{
    ::Sound::SoundData* sound = engine->FindSound(path, split);
    // A sound the engine already has for this path and split is reused; only a miss loads.
    if (sound)
        return sound;
    // With no split and no request to load whole, the engine chooses between loading and streaming
    // by kStreamThreshold; a non-zero split always goes to LoadSound.
    if (split == 0.0f && !loadWhole)
        return engine->LoadSoundOrStream(path, Sound::kStreamThreshold);
    return engine->LoadSound(path, split);
}

} // namespace

Sound::Sound()
    : m_sound(nullptr), m_voice(nullptr), m_looping(false), m_split(0.0f), m_mode(0), m_volume(1.0f),
      m_pitch(1.0f), m_intensity(10.0f), m_loadWhole(false), m_engine(nullptr), m_generation(0)
{
}

Sound::Sound(const Core::String& path, int mode, float intensity, bool looping, float split, bool loadWhole)
    : Sound()
{
    SetFile(path, mode, intensity, looping, split, loadWhole);
}

Sound::~Sound()
{
    // A voice left behind would sit in the engine's list, stopped, until the
    // next level change.
    ::Sound::SoundEngine* engine = GetFrameworkSoundEngine();
    // The voice is destroyed only when it belongs to the engine and generation now installed;
    // otherwise the pointer may already be gone.
    if (m_voice && engine && engine == m_engine && engine->GetGeneration() == m_generation)
        engine->DestroyVoice(m_voice);
}

void Sound::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "Sound");
}

::Sound::SoundEngine* Sound::Engine()
{
    ::Sound::SoundEngine* engine = GetFrameworkSoundEngine();
    // No engine, a different engine or a new generation each make the cached pointers stale, so
    // they are dropped before any use.
    if (!engine || engine != m_engine || engine->GetGeneration() != m_generation) {
        m_voice = nullptr;
        m_sound = nullptr;
    }
    // Recorded even after a drop, so later calls compare against the engine now in place.
    if (engine)
        Remember(engine);
    return engine;
}

void Sound::Remember(::Sound::SoundEngine* engine)
{
    m_engine = engine;
    m_generation = engine->GetGeneration();
}

::Sound::SoundData* Sound::GetSoundData()
{
    Engine();
    return m_sound;
}

::Sound::SoundVoice* Sound::GetVoice()
{
    Engine();
    return m_voice;
}

void Sound::SetFile(const Core::String& path, int mode, float intensity, bool looping, float split, bool loadWhole)
{
    ::Sound::SoundEngine* engine = Engine();
    // The old voice goes before new data replaces it; the next Play creates a fresh voice.
    if (engine && m_voice)
        engine->DestroyVoice(m_voice);
    m_voice = nullptr;
    m_loadWhole = loadWhole;
    m_sound = engine ? LoadSoundData(engine, path, split, loadWhole) : nullptr;
    // The name comes from the loaded data, so a failed load leaves it empty and Play will not
    // retry.
    m_fileName = m_sound ? m_sound->GetFileName() : Core::String();
    m_looping = looping;
    m_split = split;
    m_mode = mode;
    m_intensity = intensity;
    // Each new file resets volume and pitch to 1; Load and Clone set them afterwards.
    m_volume = 1.0f;
    m_pitch = 1.0f;
}

bool Sound::Play(bool restart)
{
    ::Sound::SoundEngine* engine = Engine();
    if (!engine)
        return false;
    // After a level change the engine has let every sound go: load ours again.
    if (!m_sound && !m_fileName.empty())
        m_sound = LoadSoundData(engine, m_fileName, m_split, m_loadWhole);
    // A missing voice is created; an existing one is stopped first only when restart is asked,
    // otherwise it is played as it stands.
    if (!m_voice)
        m_voice = engine->CreateVoice(m_sound, m_mode == 0, m_looping);
    else if (restart)
        engine->StopVoice(m_voice);
    // The stored settings are pushed onto the voice, which matters most for one just created.
    SetVolume(m_volume);
    SetPitch(m_pitch);
    SetLooping(m_looping);
    return engine->PlayVoice(m_voice);
}

void Sound::Stop()
{
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_voice)
        engine->StopVoice(m_voice);
}

void Sound::Pause()
{
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_voice)
        engine->PauseVoice(m_voice);
}

void Sound::Rewind()
{
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_voice)
        engine->RewindVoice(m_voice);
}

bool Sound::IsPlaying()
{
    ::Sound::SoundEngine* engine = Engine();
    return engine && m_voice && engine->IsVoicePlaying(m_voice);
}

void Sound::SetVolume(float volume)
{
    // A negative volume is ignored and the last one kept; 0 is accepted.
    if (volume < 0.0f)
        return;
    m_volume = volume;
    if (Engine() && m_voice)
        m_voice->SetGain(volume);
}

float Sound::GetVolume()
{
    Engine();
    // With a voice the engine's gain is reported, else the stored value, so a volume set before
    // Play still reads back.
    return m_voice ? m_voice->GetGain() : m_volume;
}

void Sound::SetPitch(float pitch)
{
    // Pitch must be above 0; 0 and below are ignored.
    if (pitch <= 0.0f)
        return;
    m_pitch = pitch;
    if (Engine() && m_voice)
        m_voice->SetPitch(pitch);
}

float Sound::GetPitch()
{
    Engine();
    return m_voice ? m_voice->GetPitch() : m_pitch;
}

void Sound::SetLooping(bool looping)
{
    m_looping = looping;
    if (Engine() && m_voice)
        m_voice->SetLooping(looping);
}

void Sound::Destroy()
{
    GameObject::Destroy();
    // The voice is stopped here but not freed.
    Stop();
}

void Sound::Update(float dt)
{
    GameObject::Update(dt);
    // The behaviour hook runs a second time each frame, as game sound
    // classes count their timers with it.
    ScriptUpdate(dt);
    ::Sound::SoundEngine* engine = Engine();
    if (!engine || !m_voice)
        return;
    // Intensity is applied every frame, so SetIntensity takes effect at the next Update.
    m_voice->SetReferenceDistance(m_intensity);
    const Math::Point2D& p = GetPosition();
    // Modes 1 and 2 differ only in depth: the active listener camera's layer or this object's
    // layer, 0 without one. Any other mode leaves the position alone.
    if (m_mode == 1) {
        Camera* listener = Camera::GetActiveListener();
        const float z = listener && listener->GetLayer() ? listener->GetLayer()->GetZOrder() : 0.0f;
        m_voice->SetPosition(Math::Vector3D(p.x, p.y, z));
    } else if (m_mode == 2) {
        const float z = GetLayer() ? GetLayer()->GetZOrder() : 0.0f;
        m_voice->SetPosition(Math::Vector3D(p.x, p.y, z));
    }
    // An inactive voice is destroyed and forgotten; the next Play creates a new one.
    if (!engine->IsVoiceActive(m_voice)) {
        engine->DestroyVoice(m_voice);
        m_voice = nullptr;
    }
}

Core::Object* Sound::Clone() const
{
    // The copy is built from the settings rather than copied member by member, so it never shares
    // this object's voice or engine pointers.
    Sound* copy = new Sound(m_fileName, m_mode, m_intensity, m_looping, m_split, m_loadWhole);
    // GetVolume and GetPitch are not const, as they go through Engine(), hence the cast.
    Sound& self = const_cast<Sound&>(*this);
    copy->SetVolume(self.GetVolume());
    copy->SetPitch(self.GetPitch());
    copy->SetName(GetName());
    copy->SetPosition(GetPosition());
    // OnClone is called on the original's script, with the original as its argument.
    if (self.IsScriptEnabled() && self.GetScript()) {
        ScriptHost* host = GetScriptHost();
        if (host)
            host->CallHook(self.GetScript(), "OnClone", &self);
    }
    return copy;
}

void Sound::Save(Core::File* file)
{
    GameObject::Save(file);
    *file << FileNamePart(m_fileName) << m_mode << m_split << m_loadWhole;
    *file << GetVolume() << GetPitch() << m_intensity << m_looping << IsPlaying();
}

void Sound::Load(Core::File* file)
{
    GameObject::Load(file);
    Core::String name;
    int mode = 0;
    float split = 0.0f, volume = 1.0f, pitch = 1.0f, intensity = 10.0f;
    bool loadWhole = false, looping = false, playing = false;
    *file >> name >> mode >> split >> loadWhole >> volume >> pitch >> intensity >> looping >> playing;
    // The name is joined to the sounds folder: a plain file name only.
    if (!name.empty() && !Core::IsPlainName(name))
        file->MarkFailed();
    // This also catches short reads, so a truncated record changes nothing.
    if (file->Failed())
        return;
    // An empty name stays an empty path rather than becoming the bare folder.
    const Core::String path =
        name.empty() ? Core::String() : Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Sounds\\" + name;
    SetFile(path, mode, intensity, looping, split, loadWhole);
    // Set after SetFile, which resets both to 1.
    SetVolume(volume);
    SetPitch(pitch);
    if (playing)
        Play(false);
}

void Sound::NetworkSyncSend(Core::File* file)
{
    GameObject::NetworkSyncSend(file);
    *file << GetVolume() << GetPitch() << m_intensity << m_looping << IsPlaying();
}

void Sound::NetworkSyncReceive(Core::File* file)
{
    GameObject::NetworkSyncReceive(file);
    float volume = 1.0f, pitch = 1.0f, intensity = 0.0f;
    bool looping = false, playing = false;
    *file >> volume >> pitch >> intensity >> looping >> playing;
    if (file->Failed())
        return;
    // Settings are applied before playback, so a restarted voice picks them up.
    SetLooping(looping);
    SetIntensity(intensity);
    SetVolume(volume);
    SetPitch(pitch);
    // Stops when the sender is silent; Play(true) runs only when the sender plays and this side
    // does not, so a playing voice is not restarted.
    if (!playing)
        Stop();
    else if (!IsPlaying())
        Play(true);
}

} // namespace Quillworks
