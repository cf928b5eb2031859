#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "framework/Quillworks_Playlist.h"
#include "framework/Quillworks_TrackSource.h"

#include <vector>

namespace Sound {
class SoundData;
class SoundEngine;
class SoundVoice;
}

namespace Quillworks {

// A level's music: loaded tracks grouped in playlists, played in order or
// shuffled, with per-track repeats, a volume ramp and cross-fades between
// consecutive tracks. Music voices are relative to the listener.
class JukeBox : public TrackSource {
public:
    // Sound data at least this large is streamed instead of loaded whole.
    static const unsigned int kStreamThreshold = 0x40000;

    JukeBox();
    explicit JukeBox(const std::vector<Core::String>& paths);
    ~JukeBox() override;

    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    void LoadTracks(const std::vector<Core::String>& paths);
    Playlist* CreatePlaylist(const Core::String& name);
    Playlist* FindPlaylist(const Core::String& name) const;
    bool SetCurrentPlaylist(const Core::String& name);
    Playlist* GetCurrentPlaylist() const { return m_currentPlaylist; }
    unsigned int GetPlaylistCount() const { return static_cast<unsigned int>(m_playlists.size()); }
    Playlist* GetPlaylist(unsigned int index) const { return m_playlists[index].Get(); }

    bool PlayMusic(int index);
    void StopMusic();
    void PauseMusic();
    void RewindMusic();
    bool IsPlaying();
    void SetMusicVolume(float volume, float fade);
    float GetMusicVolume();
    void SetRepeat(bool repeat) { m_repeat = repeat; }
    bool GetRepeat() const { return m_repeat; }
    void SetShuffle(bool shuffle) { m_shuffle = shuffle; }
    bool GetShuffle() const { return m_shuffle; }
    void SetFadeTime(float seconds);
    float GetFadeTime() const { return m_fadeTime; }
    int GetCurrentTrack() const { return m_currentTrack; }
    void NextTrack();
    void PreviousTrack();
    // Once per frame from the level, dt in seconds.
    void Update(float dt);

    unsigned int GetTrackCount() const override { return static_cast<unsigned int>(m_tracks.size()); }
    ::Sound::SoundData* GetTrackSound(unsigned int index) const override { return m_tracks[index]; }
    // Read-outs of the playing state.
    ::Sound::SoundVoice* GetCurrentVoice();
    ::Sound::SoundVoice* GetFadingVoice();
    int GetLoopCounter() const { return m_loopCounter; }
    bool GetPlayingFlag() const { return m_playing; }
    float GetTargetVolume() const { return m_targetVolume; }
    float GetVolumeRate() const { return m_volumeRate; }
    float GetFadeOutRate() const { return m_fadeOutRate; }
    float GetTimeInTrack() const { return m_timeInTrack; }

private:
    // The engine, after dropping every voice and sound pointer that a
    // StopAll (or a new engine) has taken away; the tracks are loaded again
    // from their paths. Null without an engine.
    ::Sound::SoundEngine* Engine();
    void LoadTrackSounds(::Sound::SoundEngine* engine);
    void ChooseNextTrack(::Sound::SoundEngine* engine);
    int DrawUnplayed() const;
    bool SameSound(::Sound::SoundVoice* voice, ::Sound::SoundData* sound) const;
    void DestroyFadingVoice(::Sound::SoundEngine* engine);
    // Makes the current voice the fading one, fading out over `seconds`.
    void StartFadeOut(::Sound::SoundEngine* engine, float seconds);
    void SetVoiceGain(::Sound::SoundVoice* voice, float gain);

    std::vector<::Sound::SoundData*> m_tracks;
    // The path each track was loaded from, beside it.
    std::vector<Core::String> m_trackPaths;
    std::vector<Core::Pointer<Playlist>> m_playlists;
    Playlist* m_currentPlaylist;
    int m_currentTrack;
    int m_loopCounter;
    ::Sound::SoundVoice* m_currentVoice;
    ::Sound::SoundVoice* m_fadingVoice;
    bool m_playing;
    bool m_repeat;
    bool m_shuffle;
    float m_targetVolume;
    float m_fadeTime;
    float m_volumeRate;
    float m_fadeOutRate;
    float m_timeInTrack;
    // The engine and its generation that the pointers above belong to.
    ::Sound::SoundEngine* m_engine;
    unsigned int m_generation;
};

} // namespace Quillworks
