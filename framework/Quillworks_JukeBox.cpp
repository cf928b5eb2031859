/*
 * Plays a level's music from tracks loaded through the framework's sound engine and grouped into
 * playlists whose entries hold a track name, a sound pointer, a loop count and a played mark.
 * Every method that touches a voice goes through Engine() first: when the engine or its generation
 * has changed, it drops the voice pointers and reloads each track from m_trackPaths, rebinding
 * playlist entries to the new sounds. PlayMusic and StopMusic move the current voice into the
 * single fading slot, so during a cross-fade one voice ramps up while the other ramps down.
 * Update, run once a frame, advances both ramps, replays a track for its loop count, starts the
 * next track's fade near the end and picks that track with ChooseNextTrack. Save writes track
 * resource parts, the playlists and the playback state; Load rebuilds the tracks under the
 * executable's directory and restarts playback if the juke box was playing when saved.
 */
#include "framework/Quillworks_JukeBox.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_Random.h"
#include "framework/Quillworks_SavedPath.h"
#include "framework/Quillworks_SoundEngineAccess.h"
#include "pal/PAL_Executable.h"
#include "sound/Sound_SoundEngine.h"

#include <cmath>
#include <string_view>

namespace Quillworks {

QUILL_REGISTER_CLASS(JukeBox, "Quillworks::JukeBox")

namespace {
// Bounds the shuffle's redraws; the first unplayed track is taken after.
const int kMaxShuffleDraws = 100000;
// LoadTracks creates a playlist of this name holding every given path, and Load looks for a saved
// playlist of the same name.
const char* const kDefaultPlaylist = "Default";

// Whether a playlist's record named `name` stands for the track loaded from
// `path`: the same path, or the same file under the resources folder as a
// save named it.
bool NamesTrack(const Core::String& name, const Core::String& path)
{
    if (name == path)
        return true;
    // If the name has an empty resource part, only exact equality with the path counts as a match.
    const Core::String part = ResourcePart(name);
    return !part.empty() && part == ResourcePart(path);
}
} // namespace

// A current track of -1 means no track is chosen. The target volume starts at 1 and the fade time
// at 0, so volume changes are immediate.
JukeBox::JukeBox()
    : m_currentPlaylist(nullptr), m_currentTrack(-1), m_loopCounter(0), m_currentVoice(nullptr),
      m_fadingVoice(nullptr), m_playing(false), m_repeat(false), m_shuffle(false),
      m_targetVolume(1.0f), m_fadeTime(0.0f), m_volumeRate(0.0f), m_fadeOutRate(0.0f),
      m_timeInTrack(0.0f), m_engine(nullptr), m_generation(0)
{
}

// Delegates to the default constructor first, so every field is set before LoadTracks reads
// m_engine and fills the vectors.
JukeBox::JukeBox(const std::vector<Core::String>& paths) : JukeBox()
{
    LoadTracks(paths);
}

JukeBox::~JukeBox()
{
    // Voices of a juke box that goes mid-level would play on (or sit in the
    // engine's list) until the next level change; voices that a StopAll has
    // already taken are not touched.
    ::Sound::SoundEngine* engine = GetFrameworkSoundEngine();
    // Voices are destroyed only through the same engine and generation they were created in. After
    // any change, the stored pointers no longer belong to that engine.
    if (engine && engine == m_engine && engine->GetGeneration() == m_generation) {
        if (m_currentVoice)
            engine->DestroyVoice(m_currentVoice);
        if (m_fadingVoice)
            engine->DestroyVoice(m_fadingVoice);
    }
    // Playlists still naming this juke box as owner are detached, so one that stays reachable
    // afterwards does not point at a destroyed owner.
    for (Core::Pointer<Playlist>& playlist : m_playlists)
        if (playlist->GetOwner() == this)
            playlist->SetOwner(nullptr);
}

void JukeBox::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "JukeBox");
}

::Sound::SoundEngine* JukeBox::Engine()
{
    ::Sound::SoundEngine* engine = GetFrameworkSoundEngine();
    // Without an engine the voice pointers are cleared, so GetCurrentVoice and GetFadingVoice
    // return null.
    if (!engine) {
        m_currentVoice = nullptr;
        m_fadingVoice = nullptr;
        return nullptr;
    }
    if (engine != m_engine || engine->GetGeneration() != m_generation) {
        // A level change (or another engine) took every voice and sound.
        m_currentVoice = nullptr;
        m_fadingVoice = nullptr;
        m_engine = engine;
        // m_tracks still holds the old pointers here. LoadTrackSounds needs them to find which
        // playlist entries to rebind, and only afterwards is the generation recorded.
        LoadTrackSounds(engine);
        m_generation = engine->GetGeneration();
    }
    return engine;
}

void JukeBox::LoadTrackSounds(::Sound::SoundEngine* engine)
{
    // m_tracks and m_trackPaths are parallel, so track i is reloaded from path i.
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        ::Sound::SoundData* old = m_tracks[i];
        ::Sound::SoundData* sound = engine->LoadSoundOrStream(m_trackPaths[i], kStreamThreshold);
        // A failed reload leaves a null track, and its matching playlist entries also become null.
        m_tracks[i] = sound;
        // An entry is rebound only when it held the old pointer and NamesTrack ties its name to
        // path i.
        for (Core::Pointer<Playlist>& playlist : m_playlists)
            for (Playlist::Track& track : playlist->GetTracks())
                if (track.sound == old && NamesTrack(track.name, m_trackPaths[i]))
                    track.sound = sound;
    }
}

void JukeBox::LoadTracks(const std::vector<Core::String>& paths)
{
    m_tracks.clear();
    m_trackPaths.clear();
    ::Sound::SoundEngine* engine = GetFrameworkSoundEngine();
    m_engine = engine;
    m_generation = engine ? engine->GetGeneration() : 0;
    for (const Core::String& path : paths) {
        ::Sound::SoundData* sound = engine ? engine->LoadSoundOrStream(path, kStreamThreshold) : nullptr;
        // Paths whose sound fails to load, or all paths when no engine exists, are left out of
        // both vectors. That keeps the two vectors parallel.
        if (sound) {
            m_tracks.push_back(sound);
            m_trackPaths.push_back(path);
        }
    }
    // Clearing the current playlist makes CreatePlaylist set the new Default as current.
    // m_playlists is not cleared here, so Load clears it first.
    m_currentPlaylist = nullptr;
    m_currentTrack = -1;
    m_loopCounter = 0;
    Playlist* playlist = CreatePlaylist(kDefaultPlaylist);
    // Default lists every path, including those that failed to load. For paths {a, b, c} where b
    // fails, m_tracks holds two sounds while Default has three entries.
    for (const Core::String& path : paths)
        playlist->AddTrack(path, 0);
    m_currentVoice = nullptr;
    m_fadingVoice = nullptr;
    m_playing = false;
    m_shuffle = false;
    m_repeat = false;
    m_targetVolume = 1.0f;
    m_fadeTime = 0.0f;
    m_volumeRate = 0.0f;
    m_timeInTrack = 0.0f;
}

Playlist* JukeBox::CreatePlaylist(const Core::String& name)
{
    Playlist* playlist = new Playlist(this, name);
    m_playlists.push_back(playlist);
    // Only the first playlist created while none is current becomes current. m_playlists keeps the
    // new playlist.
    if (!m_currentPlaylist)
        m_currentPlaylist = playlist;
    return playlist;
}

Playlist* JukeBox::FindPlaylist(const Core::String& name) const
{
    // The first playlist with a matching name wins, so a later duplicate name is never found this
    // way.
    for (const Core::Pointer<Playlist>& playlist : m_playlists)
        if (playlist->GetName() == name)
            return playlist.Get();
    return nullptr;
}

bool JukeBox::SetCurrentPlaylist(const Core::String& name)
{
    // An unknown name returns false and changes nothing, including the music that is playing.
    Playlist* found = FindPlaylist(name);
    if (!found)
        return false;
    // The old music fades out and the old playlist's played marks are cleared before the switch.
    StopMusic();
    m_currentTrack = -1;
    m_loopCounter = 0;
    if (m_currentPlaylist)
        m_currentPlaylist->ClearPlayed();
    m_currentPlaylist = found;
    return true;
}

::Sound::SoundVoice* JukeBox::GetCurrentVoice()
{
    // Engine() runs first, so a voice taken away by a generation change is reported as null.
    Engine();
    return m_currentVoice;
}

::Sound::SoundVoice* JukeBox::GetFadingVoice()
{
    Engine();
    return m_fadingVoice;
}

bool JukeBox::SameSound(::Sound::SoundVoice* voice, ::Sound::SoundData* sound) const
{
    // False when either pointer is null.
    return voice && sound && voice->GetSoundData() == sound;
}

void JukeBox::SetVoiceGain(::Sound::SoundVoice* voice, float gain)
{
    if (!voice)
        return;
    // OpenAL refuses negative and non-finite gains.
    if (!(gain > 0.0f))
        gain = 0.0f;
    // By now NaN and negative values have already become 0. Only +infinity reaches this line and
    // is replaced by the target volume.
    if (!std::isfinite(gain))
        gain = m_targetVolume;
    voice->SetGain(gain);
}

void JukeBox::DestroyFadingVoice(::Sound::SoundEngine* engine)
{
    // A null fading voice is tolerated, and the slot always ends up null.
    if (m_fadingVoice)
        engine->DestroyVoice(m_fadingVoice);
    m_fadingVoice = nullptr;
}

void JukeBox::StartFadeOut(::Sound::SoundEngine* engine, float seconds)
{
    // Any voice already fading is destroyed first, so at most one voice fades at a time.
    DestroyFadingVoice(engine);
    // Example: a voice at gain 0.8 fading over 2 s gets a fade-out rate of -0.4 per second.
    m_fadingVoice = m_currentVoice;
    m_currentVoice = nullptr;
    // No time to fade in: the next update drops the voice (a rate of 0)
    // instead of dividing by zero.
    if (m_fadingVoice)
        m_fadeOutRate = seconds > 0.0f ? -m_fadingVoice->GetGain() / seconds : 0.0f;
}

int JukeBox::DrawUnplayed() const
{
    // Callers ensure the playlist has at least one track, since the modulo below would divide by
    // zero on an empty one.
    const int count = static_cast<int>(m_currentPlaylist->GetTrackCount());
    // Redraws until an unplayed track is hit. With 4 tracks of which 3 are played, each draw
    // succeeds with chance 1/4.
    for (int draw = 0; draw < kMaxShuffleDraws; ++draw) {
        const int index = Core::Rand15() % count;
        if (!m_currentPlaylist->GetTrack(static_cast<unsigned int>(index)).played)
            return index;
    }
    // The fallback scan guarantees an unplayed track is found if one exists, even after
    // kMaxShuffleDraws misses.
    for (int index = 0; index < count; ++index)
        if (!m_currentPlaylist->GetTrack(static_cast<unsigned int>(index)).played)
            return index;
    // Returns 0 only when every track is marked played.
    return 0;
}

bool JukeBox::PlayMusic(int index)
{
    ::Sound::SoundEngine* engine = Engine();
    // Fails without an engine, without a current playlist, or with an empty playlist.
    if (!engine || !m_currentPlaylist || m_currentPlaylist->GetTrackCount() == 0)
        return false;
    const int count = static_cast<int>(m_currentPlaylist->GetTrackCount());
    // Once every track is played the marks are reset, so a shuffle draw can still find a track.
    if (m_currentPlaylist->AllPlayed())
        m_currentPlaylist->ClearPlayed();
    // An out-of-range index, such as -1, means a shuffle draw or the first track.
    if (index < 0 || index >= count)
        index = m_shuffle ? DrawUnplayed() : 0;
    Playlist::Track& track = m_currentPlaylist->GetTrack(static_cast<unsigned int>(index));
    track.played = false;

    // The current voice becomes the fading one even when it is the track about to play.
    StartFadeOut(engine, m_fadeTime);
    // Starting the same sound again drops its fading copy, so a track never overlaps itself.
    if (SameSound(m_fadingVoice, track.sound))
        DestroyFadingVoice(engine);

    m_currentVoice = engine->CreateVoice(track.sound, true, false);
    // A voice that fails to play returns false before any state below changes.
    if (!engine->PlayVoice(m_currentVoice))
        return false;
    // The new voice starts silent and ramps to the target. With target 1 and fade time 2 s, the
    // rate is 0.5 per second; with fade time 0, Update sets the target at once.
    SetVoiceGain(m_currentVoice, 0.0f);
    SetMusicVolume(m_targetVolume, m_fadeTime);
    m_currentTrack = index;
    m_loopCounter = 0;
    m_timeInTrack = 0.0f;
    m_playing = true;
    return true;
}

void JukeBox::StopMusic()
{
    ::Sound::SoundEngine* engine = Engine();
    if (engine)
        StartFadeOut(engine, m_fadeTime);
    if (m_currentPlaylist)
        m_currentPlaylist->ClearPlayed();
    m_currentTrack = -1;
    m_loopCounter = 0;
    m_timeInTrack = 0.0f;
    m_playing = false;
}

void JukeBox::PauseMusic()
{
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_currentVoice)
        engine->PauseVoice(m_currentVoice);
}

void JukeBox::RewindMusic()
{
    ::Sound::SoundEngine* engine = Engine();
    if (engine && m_currentVoice) {
        engine->RewindVoice(m_currentVoice);
        m_timeInTrack = 0.0f;
    }
}

bool JukeBox::IsPlaying()
{
    ::Sound::SoundEngine* engine = Engine();
    return engine && m_currentVoice && engine->IsVoicePlaying(m_currentVoice);
}

void JukeBox::SetMusicVolume(float volume, float fade)
{
    Engine();
    if (!m_currentVoice)
        return;
    // Without a current voice the call returns earlier, so the new target is not stored. Example:
    // going from 0.2 to 1.0 over 4 s gives a rate of 0.2 per second.
    m_targetVolume = volume;
    // A fade that is not positive jumps to the target.
    m_volumeRate = fade > 0.0f ? (volume - m_currentVoice->GetGain()) / fade : 0.0f;
}

float JukeBox::GetMusicVolume()
{
    Engine();
    return m_currentVoice ? m_currentVoice->GetGain() : 0.0f;
}

void JukeBox::SetFadeTime(float seconds)
{
    // Negative and NaN values both become 0, because NaN > 0 is false.
    m_fadeTime = seconds > 0.0f ? seconds : 0.0f;
}

void JukeBox::NextTrack()
{
    // Never wraps. From -1 it plays track 0, and on the last track it does nothing.
    if (m_currentPlaylist && m_currentTrack + 1 < static_cast<int>(m_currentPlaylist->GetTrackCount()))
        PlayMusic(m_currentTrack + 1);
}

void JukeBox::PreviousTrack()
{
    // Stops at track 0. From -1 or 0 it does nothing.
    if (m_currentPlaylist && m_currentTrack - 1 >= 0)
        PlayMusic(m_currentTrack - 1);
}

void JukeBox::ChooseNextTrack(::Sound::SoundEngine* engine)
{
    const int count = static_cast<int>(m_currentPlaylist->GetTrackCount());
    // Callers ensure the playlist is non-null and the engine is valid. The finished track is
    // marked played first, so AllPlayed counts it.
    if (m_currentTrack >= 0 && m_currentTrack < count)
        m_currentPlaylist->GetTrack(static_cast<unsigned int>(m_currentTrack)).played = true;
    bool all = m_currentPlaylist->AllPlayed();
    // With repeat on, a fully played list starts over. Without repeat, the music ends with no
    // current voice.
    if (m_repeat && all) {
        m_currentPlaylist->ClearPlayed();
        all = false;
    }
    if (all || count == 0)
        return;
    // Example without shuffle: with 3 tracks and current track 2, next is 3. Repeat wraps it to 0;
    // otherwise the check below stops the music.
    int next = m_shuffle ? DrawUnplayed() : m_currentTrack + 1;
    if (m_repeat && next >= count)
        next = 0;
    if (next < 0 || next >= count)
        return;
    Playlist::Track& track = m_currentPlaylist->GetTrack(static_cast<unsigned int>(next));
    if (SameSound(m_fadingVoice, track.sound))
        DestroyFadingVoice(engine);
    m_currentVoice = engine->CreateVoice(track.sound, true, false);
    // Unlike PlayMusic, this method neither fades the current voice nor resets the loop counter;
    // the callers have already done both. A failed play leaves m_currentTrack unchanged.
    if (engine->PlayVoice(m_currentVoice)) {
        SetVoiceGain(m_currentVoice, 0.0f);
        SetMusicVolume(m_targetVolume, m_fadeTime);
        m_currentTrack = next;
        m_timeInTrack = 0.0f;
    }
}

void JukeBox::Update(float dt)
{
    ::Sound::SoundEngine* engine = Engine();
    if (!engine)
        return;
    Playlist* playlist = m_currentPlaylist;
    const bool trackValid =
        playlist && m_currentTrack >= 0 && m_currentTrack < static_cast<int>(playlist->GetTrackCount());

    // Three cases: there is no voice; the voice has finished; or the voice is playing, where the
    // fade toward the next track may start.
    if (!m_currentVoice) {
        m_timeInTrack = 0.0f;
    } else if (!engine->IsVoiceActive(m_currentVoice)) {
        // A finished voice after StopMusic is destroyed without choosing another track.
        if (!m_playing) {
            engine->DestroyVoice(m_currentVoice);
            m_currentVoice = nullptr;
            return;
        }
        // A loop count of 2 plays the track three times. Each replay reuses the same voice at full
        // target gain, with no fade-in.
        if (trackValid &&
            m_loopCounter < playlist->GetTrack(static_cast<unsigned int>(m_currentTrack)).loopCount) {
            ++m_loopCounter;
            engine->PlayVoice(m_currentVoice);
            SetVoiceGain(m_currentVoice, m_targetVolume);
            m_timeInTrack = 0.0f;
            return;
        }
        // Loops are used up, so the voice is destroyed and the next track is chosen.
        m_loopCounter = 0;
        engine->DestroyVoice(m_currentVoice);
        m_currentVoice = nullptr;
        m_timeInTrack = 0.0f;
        if (playlist)
            ChooseNextTrack(engine);
    } else if (engine->IsVoicePlaying(m_currentVoice) && m_playing) {
        m_timeInTrack += dt;
        const bool willLoop =
            trackValid &&
            m_loopCounter < playlist->GetTrack(static_cast<unsigned int>(m_currentTrack)).loopCount;
        ::Sound::SoundData* sound = m_currentVoice->GetSoundData();
        const float remaining =
            (sound ? static_cast<float>(sound->GetDuration()) : 0.0f) - m_timeInTrack;
        // Example: a 180 s track with a 3 s fade starts fading out at 177 s while the next track
        // fades in. With fade time 0 this fires once the time reaches the duration, and the
        // resulting zero rate drops the voice on the next update.
        if (!willLoop && remaining <= m_fadeTime) {
            StartFadeOut(engine, remaining);
            m_loopCounter = 0;
            m_timeInTrack = 0.0f;
            if (playlist)
                ChooseNextTrack(engine);
        }
    }

    if (m_currentVoice) {
        // With a zero rate the gain snaps to the target on every frame.
        if (m_volumeRate == 0.0f) {
            SetVoiceGain(m_currentVoice, m_targetVolume);
        } else {
            // Example: rate 0.5, dt 0.1 and gain 0.95 give 1.0, and the gain is then clamped so it
            // never overshoots a target of 1.
            float gain = m_volumeRate * dt + m_currentVoice->GetGain();
            if ((m_volumeRate > 0.0f && gain >= m_targetVolume) ||
                (m_volumeRate < 0.0f && gain <= m_targetVolume))
                gain = m_targetVolume;
            SetVoiceGain(m_currentVoice, gain);
        }
    }

    if (m_fadingVoice) {
        // If the current voice plays the fading voice's sound, the fading copy is dropped and the
        // update ends.
        if (m_currentVoice && m_currentVoice->GetSoundData() == m_fadingVoice->GetSoundData()) {
            DestroyFadingVoice(engine);
            return;
        }
        // A zero or positive rate comes from a fade of no length, so the voice goes at once.
        if (m_fadeOutRate >= 0.0f) {
            DestroyFadingVoice(engine);
        } else {
            const float gain = m_fadeOutRate * dt + m_fadingVoice->GetGain();
            SetVoiceGain(m_fadingVoice, gain);
            // The fade ends when the gain reaches 0.
            if (gain <= 0.0f) {
                m_fadeOutRate = 0.0f;
                DestroyFadingVoice(engine);
            }
        }
    }
}

void JukeBox::Save(Core::File* file)
{
    // Engine() runs first, so the track pointers saved below belong to the current generation.
    Engine();
    *file << static_cast<unsigned int>(m_tracks.size());
    // Each name is reduced by ResourcePart. It comes from the loaded sound when there is one, or
    // otherwise from the stored path.
    for (std::size_t i = 0; i < m_tracks.size(); ++i)
        *file << ResourcePart(m_tracks[i] ? m_tracks[i]->GetFileName() : m_trackPaths[i]);
    *file << static_cast<unsigned int>(m_playlists.size());
    for (const Core::Pointer<Playlist>& playlist : m_playlists)
        file->WriteObject(playlist.Get());
    file->WriteObject(m_currentPlaylist);
    *file << static_cast<unsigned int>(m_currentTrack) << static_cast<unsigned int>(m_loopCounter);
    *file << m_playing << m_repeat << m_shuffle;
    *file << m_targetVolume << m_fadeTime << m_volumeRate << m_fadeOutRate << m_timeInTrack;
    *file << IsPlaying();
}

void JukeBox::Load(Core::File* file)
{
    std::uint32_t count = 0;
    // A failed count read returns before anything changes.
    if (!file->ReadCount(count, sizeof(std::uint32_t)))
        return;
    const Core::String directory(PAL::GetExecutableDirectory());
    std::vector<Core::String> paths;
    // The loop stops at the first read failure.
    for (std::uint32_t i = 0; i < count && !file->Failed(); ++i) {
        Core::String stored;
        *file >> stored;
        // Only a path inside the resources folder may be joined to the
        // game's directory; anything else fails the load.
        if (!stored.empty() && !IsResourcesPath(stored))
            file->MarkFailed();
        else if (!stored.empty())
            paths.push_back(directory + stored);
    }
    // A failed read of the paths returns before the playlists are cleared, so a bad save leaves
    // the juke box as it was.
    if (file->Failed())
        return;
    // After this, LoadTracks puts a fresh Default at index 0, in front of the saved playlists.
    m_playlists.clear();
    LoadTracks(paths);
    std::uint32_t playlists = 0;
    if (!file->ReadCount(playlists, 1))
        return;
    bool savedDefault = false;
    for (std::uint32_t i = 0; i < playlists && !file->Failed(); ++i) {
        Playlist* playlist = file->ReadObjectAs<Playlist>();
        if (!playlist)
            continue;
        // Entries of a playlist saved without its owner are added again with their names and loop
        // counts, bound to this juke box.
        if (playlist->GetOwner() != this) {
            // Written without its juke box: bind its tracks to this one.
            std::vector<Playlist::Track> tracks = playlist->GetTracks();
            playlist->GetTracks().clear();
            playlist->SetOwner(this);
            for (const Playlist::Track& track : tracks)
                playlist->AddTrack(track.name, track.loopCount);
        }
        savedDefault = savedDefault || std::string_view(playlist->GetName()) == kDefaultPlaylist;
        m_playlists.push_back(playlist);
    }
    Playlist* current = file->ReadObjectAs<Playlist>();
    unsigned int currentTrack = 0, loopCounter = 0;
    bool wasPlaying = false;
    *file >> currentTrack >> loopCounter >> m_playing >> m_repeat >> m_shuffle;
    *file >> m_targetVolume >> m_fadeTime >> m_volumeRate >> m_fadeOutRate >> m_timeInTrack;
    *file >> wasPlaying;
    // The fresh "Default" stands in front of the saved playlists; it gives
    // way to a saved one of that name, or every save and load would add one.
    if (savedDefault && m_playlists.size() > 1)
        m_playlists.erase(m_playlists.begin());
    // The saved current playlist is used only if it is among the kept playlists; otherwise the
    // first one is. m_playlists is never empty here, because Default is removed only when another
    // playlist remains.
    m_currentPlaylist = nullptr;
    for (const Core::Pointer<Playlist>& playlist : m_playlists)
        if (playlist.Get() == current)
            m_currentPlaylist = current;
    if (!m_currentPlaylist)
        m_currentPlaylist = m_playlists.front().Get();
    m_currentTrack = static_cast<int>(currentTrack);
    m_loopCounter = static_cast<int>(loopCounter);
    // A loop counter saved above INT_MAX can turn negative after the cast, so it is reset to 0.
    if (m_loopCounter < 0)
        m_loopCounter = 0;
    // The checks below apply the same ranges that SetFadeTime and SetVoiceGain keep: the fade time
    // is at least 0, the target is a finite value of at least 0, and both rates are finite.
    if (!(m_fadeTime > 0.0f) || !std::isfinite(m_fadeTime))
        m_fadeTime = 0.0f;
    if (!std::isfinite(m_targetVolume) || m_targetVolume < 0.0f)
        m_targetVolume = 1.0f;
    if (!std::isfinite(m_volumeRate))
        m_volumeRate = 0.0f;
    if (!std::isfinite(m_fadeOutRate))
        m_fadeOutRate = 0.0f;
    // After a failed read the values are kept, but playback is not restarted.
    if (file->Failed())
        return;
    // The file records whether music was audible when saved. A saved track of -1 is out of range,
    // so PlayMusic draws a shuffled track or starts at 0.
    if (wasPlaying)
        PlayMusic(m_currentTrack);
}

} // namespace Quillworks
