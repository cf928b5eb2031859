#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "core/Core_String.h"
#include "math/Math_Vector3D.h"
#include "pal/PAL_ThreadManager.h"
#include "sound/Sound_SoundData.h"
#include "sound/Sound_SoundVoice.h"

namespace Sound {

// A sound loaded whole, found again by file name and split.
struct SoundCacheEntry
{
    Core::String fileName;
    float split = 0.0f;
    SoundData* sound = nullptr;
};

// The audio of the program: the OpenAL device and context, the loaded sounds,
// the voices and the streaming thread that refills streams and loops tails.
// Calls come from the main thread; the streaming thread shares the voices
// under the voice lock.
class SoundEngine
{
public:
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Opens a device (an index into GetDeviceNames, anything else for the
    // default) and starts the streaming thread with the given period.
    bool Initialize(int deviceIndex, int periodMs);
    void Shutdown();
    bool IsInitialized() const { return initialised; }

    const std::vector<Core::String>& GetDeviceNames() const { return deviceNames; }
    int GetDefaultDeviceIndex() const { return defaultDeviceIndex; }
    const Core::String& GetVendor() const { return vendor; }
    const Core::String& GetVersion() const { return version; }
    const Core::String& GetRenderer() const { return renderer; }
    void SetUpdatePeriod(int periodMs) { updatePeriod = periodMs; }
    int GetUpdatePeriod() const { return updatePeriod; }

    // WAV to Ogg Vorbis; presets 0 to 4 from the lowest to the highest
    // quality, anything else the middle one.
    bool ConvertWavToOgg(const Core::String& wavName, const Core::String& oggName,
                         unsigned preset);

    bool SetListenerPosition(const Math::Vector3D& value);
    bool SetListenerVelocity(const Math::Vector3D& value);
    bool SetListenerOrientation(const Math::Vector3D& at, const Math::Vector3D& up);
    bool SetMasterVolume(float value);
    bool SetSpeedOfSound(float value);
    bool SetDopplerFactor(float value);
    bool SetDistanceModel(int index);
    const Math::Vector3D& GetListenerPosition() const { return listenerPosition; }
    const Math::Vector3D& GetListenerVelocity() const { return listenerVelocity; }
    void GetListenerOrientation(Math::Vector3D& at, Math::Vector3D& up) const;
    float GetMasterVolume() const { return masterVolume; }
    float GetSpeedOfSound() const { return speedOfSound; }
    float GetDopplerFactor() const { return dopplerFactor; }
    int GetDistanceModel() const { return distanceModel; }

    SoundData* LoadSound(const Core::String& fileName, float split);
    SoundData* LoadStream(const Core::String& fileName, float seconds, unsigned bufferCount);
    SoundData* LoadSoundOrStream(const Core::String& fileName, unsigned thresholdBytes);
    SoundData* FindSound(const Core::String& fileName, float split) const;
    SoundData* FindLoadedSound(const Core::String& fileName) const;
    SoundData* GetLoadedSound(unsigned index) const;
    unsigned GetLoadedSoundCount() const { return static_cast<unsigned>(loadedSounds.size()); }
    void UnloadAllSounds();
    // Bytes of the intro of a two-part sound: split of the data, whole frames.
    static uint32_t IntroBytes(float split, uint32_t dataSize, uint16_t blockAlign);

    SoundVoice* CreateVoice(SoundData* sound, bool relative, bool looping);
    bool DestroyVoice(SoundVoice* voice);
    bool PlayVoice(SoundVoice* voice);
    bool StopVoice(SoundVoice* voice);
    bool RewindVoice(SoundVoice* voice);
    bool PauseVoice(SoundVoice* voice);
    bool IsVoicePlaying(SoundVoice* voice);
    bool IsVoiceActive(SoundVoice* voice);

    bool StopVoiceById(int id);
    bool RewindVoiceById(int id);
    bool IsVoicePlayingById(int id);
    bool IsVoiceActiveById(int id);
    // The voice is only valid until the streaming thread drops it, which it
    // does to one-shots that have ended.
    SoundVoice* FindVoiceById(int id);

    bool PlayOneShot(SoundData* sound, int* id, bool looping, float gain, float pitch);
    bool PlayOneShotAt(SoundData* sound, int* id, const Math::Vector3D& position,
                       const Math::Vector3D& velocity, float rolloffFactor,
                       float referenceDistance, float maxDistance, bool looping, float gain,
                       float pitch);
    // The direction is the cone's axis.
    bool PlayOneShotCone(SoundData* sound, int* id, const Math::Vector3D& position,
                         const Math::Vector3D& velocity, const Math::Vector3D& direction,
                         float coneInnerAngle, float coneOuterAngle, float coneOuterGain,
                         float rolloffFactor, float referenceDistance, float maxDistance,
                         bool looping, float gain, float pitch);

    bool PlayMusic(SoundData* sound, bool looping, float gain, float pitch);
    bool StopMusic();
    bool RewindMusic();
    bool PauseMusic();
    bool IsMusicPlaying();
    bool SetMusicGain(float value);
    float GetMusicGain() const;
    bool SetMusicPitch(float value);
    float GetMusicPitch() const;
    bool SetMusicLooping(bool value);
    bool IsMusicLooping() const;
    SoundVoice* GetMusicVoice() const { return musicVoice; }

    void StopAll();

    // Changes each time every voice and sound is let go (StopAll, unloading
    // every sound, shutdown). A holder of SoundVoice* or SoundData* pointers
    // that sees it change must drop them: they are gone. Values are unique
    // across engines, so a new engine at an old address differs too.
    unsigned GetGeneration() const { return generation; }

    size_t GetPersistentVoiceCount();
    size_t GetOneShotVoiceCount();

private:
    class VoiceLock;
    static void StreamThread(PAL::Thread* thread);

    void ServiceVoices();
    // True when the one-shot voice is kept.
    bool ServiceOneShot(SoundVoice& voice);
    void ServicePersistent(SoundVoice& voice);
    void StopStreamThread();
    void DestroyLocks();
    void LockVoices(PAL::MutexHandle mutex);
    // Runs OpenAL work under the voice lock, so that the streaming thread's
    // calls neither raise nor clear an error between a call and its check.
    bool UnderVoiceLock(const std::function<bool()>& work);
    bool CheckedCall(const std::function<void()>& call);
    // Frees a sound's buffers that failed to load without clearing or
    // raising an error between the streaming thread's call and its check.
    void DeleteBuffersLocked(SoundData& sound);
    bool PlayOneShotVoice(SoundData* sound, int* id, bool looping,
                          const std::function<bool(SoundVoice&)>& apply);
    SoundVoice* FindVoiceByIdLocked(int id);
    // Asks the voice with this id under the voice lock; false when the lock
    // fails or no voice has the id.
    template <class Ask>
    bool AskVoiceById(int id, Ask ask);

    bool initialised = false;
    PAL::ThreadManager threadManager;
    PAL::Thread* thread = nullptr;
    PAL::MutexHandle voiceMutex = nullptr;
    PAL::MutexHandle stopMutex = nullptr;
    PAL::ConditionHandle stopCondition = nullptr;
    bool threadStopped = false;
    std::vector<Core::String> deviceNames;
    int defaultDeviceIndex = 0;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    Core::String vendor;
    Core::String version;
    Core::String renderer;
    std::vector<SoundData*> loadedSounds;
    std::vector<SoundCacheEntry> soundCache;
    Math::Vector3D listenerPosition;
    Math::Vector3D listenerVelocity;
    Math::Vector3D listenerAt;
    Math::Vector3D listenerUp;
    float masterVolume = 1.0f;
    float speedOfSound = 0.0f;
    float dopplerFactor = 1.0f;
    int distanceModel = 2;
    SoundVoice* musicVoice = nullptr;
    std::list<SoundVoice> persistentVoices;
    std::list<SoundVoice> oneShotVoices;
    // Atomic: the streaming thread reads it as it starts, while the main
    // thread may already be setting it.
    std::atomic<int> updatePeriod{1};
    unsigned generation = NextGeneration();
    static unsigned NextGeneration();
};

} // namespace Sound
