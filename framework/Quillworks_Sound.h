#pragma once

#include "core/Core_String.h"
#include "framework/Quillworks_GameObject.h"

namespace Sound {
class SoundData;
class SoundEngine;
class SoundVoice;
}

namespace Quillworks {

// A game object that plays one sound file through the sound engine, with
// at most one voice, and places the voice each frame by its mode: 0 at the
// listener, 1 at the object with the listener camera's depth, 2 at the
// object with its own layer's depth.
class Sound : public GameObject {
public:
    // Sound data at least this large is streamed unless loaded whole.
    static const unsigned int kStreamThreshold = 0x40000;

    Sound();
    Sound(const Core::String& path, int mode, float intensity, bool looping, float split, bool loadWhole);
    ~Sound() override;

    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Destroy() override;
    void NetworkSyncSend(Core::File* file) override;
    void NetworkSyncReceive(Core::File* file) override;
    void Update(float dt) override;

    void SetFile(const Core::String& path, int mode, float intensity, bool looping, float split, bool loadWhole);
    // True when the voice was started.
    bool Play(bool restart);
    void Stop();
    void Pause();
    void Rewind();
    bool IsPlaying();
    void SetVolume(float volume);
    float GetVolume();
    void SetPitch(float pitch);
    float GetPitch();
    void SetIntensity(float intensity) { m_intensity = intensity; }
    float GetIntensity() const { return m_intensity; }
    void SetLooping(bool looping);
    bool GetLooping() const { return m_looping; }
    const Core::String& GetFileName() const { return m_fileName; }

    int GetMode() const { return m_mode; }
    float GetSplit() const { return m_split; }
    bool GetLoadWhole() const { return m_loadWhole; }
    ::Sound::SoundData* GetSoundData();
    ::Sound::SoundVoice* GetVoice();

private:
    // The engine, after forgetting the voice and sound that a StopAll (or
    // another engine) took away. Null without an engine.
    ::Sound::SoundEngine* Engine();
    void Remember(::Sound::SoundEngine* engine);

    ::Sound::SoundData* m_sound;
    ::Sound::SoundVoice* m_voice;
    Core::String m_fileName;
    bool m_looping;
    float m_split;
    int m_mode;
    float m_volume;
    float m_pitch;
    float m_intensity;
    bool m_loadWhole;
    // The engine and its generation that the pointers above belong to.
    ::Sound::SoundEngine* m_engine;
    unsigned int m_generation;
};

} // namespace Quillworks
