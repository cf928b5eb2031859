/*
 * SoundVoice wraps one OpenAL source and the sound whose buffers are bound to it. It plays that
 * sound in one of three ways: a single static buffer, a stream of queued blocks that get refilled,
 * or an intro buffer followed by a looping tail. Most public operations take the voice lock
 * through Guard when SetLock has given one. They also clear the OpenAL error flag before a call
 * and read it right after, so an earlier error cannot be blamed on that call. The refill and
 * requeue helpers from GetBuffersProcessed to QueueAllBuffers take no Guard and do not clear the
 * error flag before their calls.
 */
#include "sound/Sound_SoundVoice.h"

#include <vector>

#include "sound/Sound_SoundData.h"

namespace Sound {

namespace
{
// Ids count across the whole process and are never reused.
std::atomic<int> nextVoiceId{1};

// Reading alGetError also clears the flag, so callers clear it first and this then reports only
// the call made in between.
bool NoError()
{
    return alGetError() == AL_NO_ERROR;
}
} // namespace

// Holds the voice lock for one operation when the voice has one.
class SoundVoice::Guard
{
public:
    // A voice with no manager or no mutex has nothing to lock, so locked is true and the operation
    // runs unguarded. A failed LockMutex makes Failed true, and every caller then returns false.
    explicit Guard(const SoundVoice& voice)
        : manager(voice.lockManager), mutex(voice.lockMutex)
    {
        locked = manager && mutex ? manager->LockMutex(mutex) : true;
    }
    ~Guard()
    {
        if (locked && manager && mutex)
            manager->UnlockMutex(mutex);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    bool Failed() const { return !locked; }

private:
    PAL::ThreadManager* manager;
    PAL::MutexHandle mutex;
    bool locked = false;
};

SoundVoice::~SoundVoice()
{
    ReleaseSource();
}

// The sound is detached before the source is deleted, so no buffer stays bound to a deleted
// source. Errors around the deletion are cleared and ignored, so the voice always ends in the
// no-sound state, even when OpenAL calls fail.
void SoundVoice::ReleaseSource()
{
    Guard guard(*this);
    DetachSound();
    if (source != 0)
    {
        alGetError();
        alDeleteSources(1, &source);
        alGetError();
        source = 0;
    }
    sound = nullptr;
    mode = VOICE_NO_SOUND;
    active = false;
    created = false;
}

void SoundVoice::SetLock(PAL::ThreadManager* manager, PAL::MutexHandle mutex)
{
    lockManager = manager;
    lockMutex = mutex;
}

// A voice that is already created is refused. The id is given only after every step succeeds. If
// setting a property fails, the new source is deleted and source goes back to 0.
bool SoundVoice::CreateSource(bool isRelative, bool isLooping)
{
    Guard guard(*this);
    if (guard.Failed() || created)
        return false;
    alGetError();
    alGenSources(1, &source);
    if (!NoError())
    {
        source = 0;
        return false;
    }
    alSourcei(source, AL_SOURCE_RELATIVE, isRelative ? AL_TRUE : AL_FALSE);
    if (NoError())
    {
        relative = isRelative;
        // Mode is not static at this point, so this only records the flag. AttachSound applies it
        // later when a single-buffer sound is bound.
        if (SetLooping(isLooping))
        {
            // Post-increment: the first voice created in the process gets id 1, the next gets 2.
            id = nextVoiceId++;
            created = true;
            return true;
        }
    }
    alGetError();
    alDeleteSources(1, &source);
    alGetError();
    source = 0;
    return false;
}

bool SoundVoice::AttachSound(SoundData* newSound)
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    // A null sound means detach only.
    if (!newSound)
        return DetachSound();
    Stop();
    if (sound && !DetachSound())
        return false;

    // A tail loop may have left AL_LOOPING set on the source; a stream
    // attached after it would replay its first blocks forever.
    alGetError();
    alSourcei(source, AL_LOOPING, AL_FALSE);
    if (!NoError())
        return false;

    const uint32_t count = newSound->bufferCount;
    const ALuint* ids = newSound->bufferIds.get();
    // One buffer is bound directly and loops through AL_LOOPING. Zero buffers is refused. Two or
    // more are queued. For example, 2 buffers with split 0.3 become VOICE_INTRO_TAIL, while 2
    // buffers with split 0, or 3 buffers, become VOICE_STREAM.
    if (count == 1)
    {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(ids[0]));
        if (!NoError())
            return false;
        mode = VOICE_STATIC;
        if (!SetLooping(looping))
        {
            // If looping cannot be set, the buffer is unbound so the source does not keep a buffer
            // whose sound was never recorded.
            alSourcei(source, AL_BUFFER, 0);
            alGetError();
            mode = VOICE_NO_SOUND;
            return false;
        }
    }
    else if (count < 2)
    {
        return false;
    }
    else
    {
        alSourceQueueBuffers(source, static_cast<ALsizei>(count), ids);
        if (!NoError())
            return false;
        mode = count == 2 && newSound->split != 0.0f ? VOICE_INTRO_TAIL : VOICE_STREAM;
    }
    sound = newSound;
    return true;
}

// The source is stopped first because OpenAL does not allow AL_BUFFER to change on a playing or
// paused source. Setting AL_BUFFER to 0 also empties a queue.
bool SoundVoice::DetachSound()
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    Stop();
    mode = VOICE_NO_SOUND;
    alGetError();
    alSourcei(source, AL_BUFFER, 0);
    if (!NoError())
        return false;
    sound = nullptr;
    return true;
}

bool SoundVoice::Play()
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    alGetError();
    alSourcePlay(source);
    if (!NoError())
        return false;
    active = true;
    return true;
}

bool SoundVoice::Pause()
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    alGetError();
    alSourcePause(source);
    return NoError();
}

bool SoundVoice::Stop()
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    alGetError();
    alSourceStop(source);
    if (!NoError())
        return false;
    active = false;
    // A stopped stream is rewound so the next Play starts from the first block with refilled
    // buffers.
    return mode == VOICE_STREAM ? Rewind() : true;
}

bool SoundVoice::Rewind()
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    // Whether the voice was playing is read before the stream is stopped, so that playback can
    // resume afterwards.
    const bool wasPlaying = IsPlaying();
    if (mode == VOICE_STREAM)
    {
        alGetError();
        alSourceStop(source);
        if (!NoError())
            return false;
        if (sound)
        {
            const ALint processed = GetBuffersProcessed();
            // When no buffer has been processed, the queue still holds the opening blocks, so only
            // alSourceRewind runs. Otherwise the decoder restarts and buffers are refilled in
            // index order; a block that reads 0 bytes is left out of the queue.
            if (processed > 0)
            {
                sound->Rewind();
                std::vector<ALuint> done(static_cast<size_t>(processed));
                alSourceUnqueueBuffers(source, processed, done.data());
                for (uint32_t i = 0; i < sound->bufferCount; ++i)
                {
                    int bytes = 0;
                    sound->ReadBlock(&bytes);
                    if (bytes > 0)
                    {
                        sound->UploadBlock(sound->bufferIds[i], sound->pcmData.get(),
                                           static_cast<uint32_t>(bytes));
                        QueueBuffer(sound->bufferIds[i]);
                    }
                }
            }
        }
    }
    alGetError();
    alSourceRewind(source);
    if (!NoError())
        return false;
    if (wasPlaying && !Play())
        return false;
    return true;
}

// A lock or query failure returns false, so an error reads as not playing.
bool SoundVoice::SourceStateIs(bool orPaused)
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    ALint state = AL_INITIAL;
    alGetError();
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (!NoError())
        return false;
    return state == AL_PLAYING || (orPaused && state == AL_PAUSED);
}

bool SoundVoice::IsPlaying()
{
    return SourceStateIs(false);
}

bool SoundVoice::IsPlayingOrPaused()
{
    return SourceStateIs(true);
}

// Only static voices use AL_LOOPING. Streams loop in RefillStream by rewinding the decoder,
// because AL_LOOPING on a queued source would repeat the queue instead.
bool SoundVoice::SetLooping(bool value)
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    if (mode == VOICE_STATIC)
    {
        alGetError();
        alSourcei(source, AL_LOOPING, value ? AL_TRUE : AL_FALSE);
        if (!NoError())
            return false;
    }
    looping = value;
    return true;
}

// The cached value changes only after OpenAL accepts the new one, so the getters report the last
// value that was actually applied.
bool SoundVoice::SetFloat(ALenum property, float value, float& cache)
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    alGetError();
    alSourcef(source, property, value);
    if (!NoError())
        return false;
    cache = value;
    return true;
}

bool SoundVoice::SetVector(ALenum property, const Math::Vector3D& value, Math::Vector3D& cache)
{
    Guard guard(*this);
    if (guard.Failed())
        return false;
    alGetError();
    alSource3f(source, property, value.x, value.y, value.z);
    if (!NoError())
        return false;
    cache = value;
    return true;
}

bool SoundVoice::SetPosition(const Math::Vector3D& value)
{
    return SetVector(AL_POSITION, value, position);
}

bool SoundVoice::SetVelocity(const Math::Vector3D& value)
{
    return SetVector(AL_VELOCITY, value, velocity);
}

bool SoundVoice::SetDirection(const Math::Vector3D& value)
{
    return SetVector(AL_DIRECTION, value, direction);
}

bool SoundVoice::SetConeInnerAngle(float value)
{
    return SetFloat(AL_CONE_INNER_ANGLE, value, coneInnerAngle);
}

bool SoundVoice::SetConeOuterAngle(float value)
{
    return SetFloat(AL_CONE_OUTER_ANGLE, value, coneOuterAngle);
}

bool SoundVoice::SetGain(float value)
{
    return SetFloat(AL_GAIN, value, gain);
}

bool SoundVoice::SetMinGain(float value)
{
    return SetFloat(AL_MIN_GAIN, value, minGain);
}

bool SoundVoice::SetMaxGain(float value)
{
    return SetFloat(AL_MAX_GAIN, value, maxGain);
}

bool SoundVoice::SetConeOuterGain(float value)
{
    return SetFloat(AL_CONE_OUTER_GAIN, value, coneOuterGain);
}

bool SoundVoice::SetPitch(float value)
{
    return SetFloat(AL_PITCH, value, pitch);
}

bool SoundVoice::SetRolloffFactor(float value)
{
    return SetFloat(AL_ROLLOFF_FACTOR, value, rolloffFactor);
}

bool SoundVoice::SetReferenceDistance(float value)
{
    return SetFloat(AL_REFERENCE_DISTANCE, value, referenceDistance);
}

bool SoundVoice::SetMaxDistance(float value)
{
    return SetFloat(AL_MAX_DISTANCE, value, maxDistance);
}

// There is no error check here: if the query fails, count stays 0 and the callers do nothing.
ALint SoundVoice::GetBuffersProcessed()
{
    ALint count = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &count);
    return count;
}

ALint SoundVoice::GetBuffersQueued()
{
    ALint count = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &count);
    return count;
}

bool SoundVoice::QueueBuffer(ALuint buffer)
{
    alGetError();
    alSourceQueueBuffers(source, 1, &buffer);
    return NoError();
}

// Each processed buffer is taken out of the queue, filled with the next decoded block and put back
// at the end. For example, 3 processed buffers give 3 such cycles. At the end of the data, a
// looping voice rewinds and reads again, so the loop has no gap.
void SoundVoice::RefillStream()
{
    const ALint processed = GetBuffersProcessed();
    for (ALint i = 0; i < processed; ++i)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        int bytes = 0;
        sound->ReadBlock(&bytes);
        if (bytes == 0 && looping)
        {
            sound->Rewind();
            sound->ReadBlock(&bytes);
        }
        // A buffer that gets nothing stays out of the queue, so a stream
        // that does not loop drains at its end.
        if (bytes > 0)
        {
            sound->UploadBlock(buffer, sound->pcmData.get(), static_cast<uint32_t>(bytes));
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }
}

// Every buffer is filled from the start and queued, whatever its block size, and then the source
// is played again.
void SoundVoice::RestartStream()
{
    sound->Rewind();
    for (uint32_t i = 0; i < sound->bufferCount; ++i)
    {
        int bytes = 0;
        sound->ReadBlock(&bytes);
        sound->UploadBlock(sound->bufferIds[i], sound->pcmData.get(),
                           static_cast<uint32_t>(bytes));
        alSourceQueueBuffers(source, 1, &sound->bufferIds[i]);
    }
    Play();
}

// The queue holds the intro, then the tail. With 1 buffer processed, the intro has ended and the
// tail is playing, so the intro is removed and the tail alone loops. With 2 processed, the source
// has run dry, so the tail is queued again, set to loop and restarted. With 0 processed, the intro
// is still playing and nothing changes.
void SoundVoice::LoopTail()
{
    const ALint processed = GetBuffersProcessed();
    if (processed == 1)
    {
        ALuint intro = 0;
        alSourceUnqueueBuffers(source, 1, &intro);
        alSourcei(source, AL_LOOPING, AL_TRUE);
    }
    else if (processed == 2)
    {
        ALuint both[2] = {0, 0};
        alSourceUnqueueBuffers(source, 2, both);
        alSourceQueueBuffers(source, 1, &both[1]);
        alSourcei(source, AL_LOOPING, AL_TRUE);
        Play();
    }
}

// Queues every buffer of the sound in index order, with no error check.
void SoundVoice::QueueAllBuffers()
{
    alSourceQueueBuffers(source, static_cast<ALsizei>(sound->bufferCount),
                         sound->bufferIds.get());
}

} // namespace Sound
