#pragma once

#include <atomic>

#include <AL/al.h>

#include "math/Math_Vector3D.h"
#include "pal/PAL_ThreadManager.h"

namespace Sound {

class SoundData;

enum SoundVoiceMode
{
    VOICE_NO_SOUND = 0,
    VOICE_STATIC = 1,
    VOICE_INTRO_TAIL = 2,
    VOICE_STREAM = 3
};

// One OpenAL source with a sound attached and a cache of the properties set
// on it. Voices live inside the sound engine's lists; the engine hands each
// one its voice lock, which every operation takes, so the streaming thread
// never sees a source half-changed and OpenAL's per-context error state is
// read by one thread at a time.
class SoundVoice
{
public:
    SoundVoice() = default;
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    // The lock shared with the streaming thread (a recursive mutex); none
    // for a voice used on one thread only.
    void SetLock(PAL::ThreadManager* manager, PAL::MutexHandle mutex);

    bool CreateSource(bool relative, bool looping);
    bool AttachSound(SoundData* sound);
    bool DetachSound();
    bool Play();
    bool Pause();
    bool Stop();
    bool Rewind();
    bool IsPlaying();
    bool IsPlayingOrPaused();
    bool SetLooping(bool looping);

    bool SetPosition(const Math::Vector3D& value);
    bool SetVelocity(const Math::Vector3D& value);
    bool SetDirection(const Math::Vector3D& value);
    bool SetConeInnerAngle(float value);
    bool SetConeOuterAngle(float value);
    bool SetGain(float value);
    bool SetMinGain(float value);
    bool SetMaxGain(float value);
    bool SetConeOuterGain(float value);
    bool SetPitch(float value);
    bool SetRolloffFactor(float value);
    bool SetReferenceDistance(float value);
    bool SetMaxDistance(float value);

    const Math::Vector3D& GetPosition() const { return position; }
    const Math::Vector3D& GetVelocity() const { return velocity; }
    const Math::Vector3D& GetDirection() const { return direction; }
    float GetConeInnerAngle() const { return coneInnerAngle; }
    float GetConeOuterAngle() const { return coneOuterAngle; }
    float GetGain() const { return gain; }
    float GetMinGain() const { return minGain; }
    float GetMaxGain() const { return maxGain; }
    float GetConeOuterGain() const { return coneOuterGain; }
    float GetPitch() const { return pitch; }
    float GetRolloffFactor() const { return rolloffFactor; }
    float GetReferenceDistance() const { return referenceDistance; }
    float GetMaxDistance() const { return maxDistance; }
    bool IsLooping() const { return looping; }
    SoundData* GetSoundData() const { return sound; }

    bool IsCreated() const { return created; }
    bool IsRelative() const { return relative; }
    bool IsActive() const { return active; }
    int GetMode() const { return mode; }
    int GetId() const { return id; }
    ALuint GetSource() const { return source; }

    // Work of the streaming thread, called with the voice lock held.
    ALint GetBuffersProcessed();
    ALint GetBuffersQueued();
    void RefillStream();
    void RestartStream();
    void LoopTail();
    // Queues every buffer of the sound as it stands.
    void QueueAllBuffers();
    // Deletes the source (before its context goes); the voice keeps its
    // cached state but plays nothing until CreateSource is called again.
    void ReleaseSource();

private:
    class Guard;

    bool SetFloat(ALenum property, float value, float& cache);
    bool SetVector(ALenum property, const Math::Vector3D& value, Math::Vector3D& cache);
    bool SourceStateIs(bool orPaused);
    bool QueueBuffer(ALuint buffer);

    bool created = false;
    int mode = VOICE_NO_SOUND;
    int id = 0;
    Math::Vector3D position;
    Math::Vector3D velocity;
    Math::Vector3D direction;
    float coneInnerAngle = 360.0f;
    float coneOuterAngle = 360.0f;
    bool relative = false;
    bool looping = false;
    std::atomic<bool> active{false};
    float gain = 1.0f;
    float minGain = 1.0f;
    float maxGain = 1.0f;
    float coneOuterGain = 0.0f;
    float pitch = 1.0f;
    float rolloffFactor = 1.0f;
    float referenceDistance = 0.0f;
    float maxDistance = 0.0f;
    ALuint source = 0;
    SoundData* sound = nullptr;

    PAL::ThreadManager* lockManager = nullptr;
    PAL::MutexHandle lockMutex = nullptr;
};

} // namespace Sound
