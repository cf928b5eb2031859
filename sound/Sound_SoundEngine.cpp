// Sections, in order: listener, sounds, voices, one-shots, music.
#include "sound/Sound_SoundEngine.h"

#include <AL/efx.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace Sound {

namespace
{
// Indexed by the distanceModel value: 0 turns attenuation off, 1 to 6 are the inverse, linear and
// exponent models, each plain then clamped.
const ALenum distanceModels[7] = {
    AL_NONE,
    AL_INVERSE_DISTANCE,
    AL_INVERSE_DISTANCE_CLAMPED,
    AL_LINEAR_DISTANCE,
    AL_LINEAR_DISTANCE_CLAMPED,
    AL_EXPONENT_DISTANCE,
    AL_EXPONENT_DISTANCE_CLAMPED,
};

// Reads and clears the OpenAL error flag.
bool NoError()
{
    return alGetError() == AL_NO_ERROR;
}
} // namespace

// Holds the voice mutex for one engine operation. Without the mutex (the
// engine is not initialised) nothing is locked and Failed() is true.
class SoundEngine::VoiceLock
{
public:
    // Takes the voice mutex only when it exists; a failed LockMutex leaves locked false, so the
    // destructor unlocks nothing.
    explicit VoiceLock(SoundEngine& engine)
        : manager(engine.threadManager), mutex(engine.voiceMutex)
    {
        locked = mutex && manager.LockMutex(mutex);
    }
    ~VoiceLock()
    {
        if (locked)
            manager.UnlockMutex(mutex);
    }
    VoiceLock(const VoiceLock&) = delete;
    VoiceLock& operator=(const VoiceLock&) = delete;
    bool Failed() const { return !locked; }
    // No mutex means no streaming thread either, so unguarded work is safe.
    bool Unsafe() const { return !locked && mutex; }

private:
    PAL::ThreadManager& manager;
    PAL::MutexHandle mutex;
    bool locked = false;
};

// One atomic counter for the whole process, first value 1, so engines on different threads never
// get the same value.
unsigned SoundEngine::NextGeneration()
{
    static std::atomic<unsigned> last{0};
    return ++last;
}

SoundEngine::SoundEngine()
{
    // The device list is a run of NUL-terminated names ended by an empty one, so each step skips a
    // name and its terminator.
    const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    while (names && *names)
    {
        deviceNames.emplace_back(names);
        names += std::strlen(names) + 1;
    }
    // defaultDeviceIndex changes only when the default's name appears in the list.
    const ALCchar* defaultName = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    if (defaultName)
    {
        for (size_t i = 0; i < deviceNames.size(); ++i)
        {
            if (std::strcmp(deviceNames[i].c_str(), defaultName) == 0)
            {
                defaultDeviceIndex = static_cast<int>(i);
                break;
            }
        }
    }
    // Vorbis reading is switched on for the whole process; the destructor switches it off.
    EnableVorbisReading();
}

SoundEngine::~SoundEngine()
{
    // After Shutdown the voice mutex is null, so UnloadAllSounds below runs its work without a
    // lock instead of being skipped.
    Shutdown();
    // Unloading detaches every voice from its sound, so the voice lists
    // destroyed after this read no freed sound.
    UnloadAllSounds();
    DisableVorbisReading();
}

// Brings up, in order, the locks, the streaming thread, the device and context, the music voice
// and the cached listener state; any failure undoes what was done and returns false. Calling it
// while initialised returns false with no change.
bool SoundEngine::Initialize(int deviceIndex, int periodMs)
{
    if (initialised)
        return false;
    updatePeriod = periodMs;

    // The voice mutex is recursive so a holder can take it again, as StopAll does when it calls
    // UnloadAllSounds.
    voiceMutex = threadManager.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    stopMutex = threadManager.CreateMutex(PTHREAD_MUTEX_NORMAL);
    stopCondition = threadManager.CreateCondition();
    if (!voiceMutex || !stopMutex || !stopCondition)
    {
        DestroyLocks();
        return false;
    }
    // Voices kept from before a shutdown get the lock before the thread can
    // service them.
    LockVoices(voiceMutex);
    // StopStreamThread waits until this flag turns true, so it must be false before the thread
    // starts.
    threadStopped = false;
    thread = threadManager.CreateThread(&SoundEngine::StreamThread, nullptr, this,
                                        PAL::ThreadManager::GetPriorities().normal, false);
    if (!thread)
    {
        LockVoices(nullptr);
        DestroyLocks();
        return false;
    }

    // The default device is asked for by a null name, so it opens even
    // when the name list is empty or lacks the default's name.
    const bool listed = deviceIndex >= 0 && deviceIndex < static_cast<int>(deviceNames.size());
    device = alcOpenDevice(listed ? deviceNames[static_cast<size_t>(deviceIndex)].c_str() : nullptr);
    bool ok = device != nullptr;
    if (ok)
    {
        // No voice feeds an effect slot: without sends each voice is smaller.
        const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
        context = alcCreateContext(device, attributes);
        ok = context != nullptr && alcMakeContextCurrent(context) == ALC_TRUE;
    }

    // Tells the undo path whether to erase the music voice or only release its new source.
    bool madeMusicVoice = false;
    if (ok)
    {
        VoiceLock lock(*this);
        if (lock.Failed())
        {
            ok = false;
        }
        else if (!musicVoice)
        {
            // musicVoice points at this element, so any code that erases it must also clear
            // musicVoice.
            persistentVoices.emplace_back();
            SoundVoice& voice = persistentVoices.back();
            voice.SetLock(&threadManager, voiceMutex);
            ok = voice.CreateSource(true, false);
            if (ok)
            {
                musicVoice = &voice;
                madeMusicVoice = true;
            }
            else
            {
                persistentVoices.pop_back();
            }
        }
        else
        {
            // A music voice kept from before a shutdown gets a new source.
            ok = musicVoice->CreateSource(true, false);
        }
    }
    if (ok)
    {
        float speed = 0.0f;
        // The context's own speed of sound becomes the cached value.
        ok = CheckedCall([&] { alGetFloatv(AL_SPEED_OF_SOUND, &speed); });
        if (ok)
            speedOfSound = speed;
    }
    if (ok)
    {
        // Applies the model chosen before initialisation to the new context; an out-of-range index
        // makes no OpenAL call.
        SetDistanceModel(distanceModel);
        const ALchar* text = alGetString(AL_VENDOR);
        // A null string from OpenAL is stored as empty.
        vendor = text ? text : "";
        text = alGetString(AL_VERSION);
        version = text ? text : "";
        text = alGetString(AL_RENDERER);
        renderer = text ? text : "";
        initialised = true;
        return true;
    }

    // Undo in reverse order.
    if (madeMusicVoice)
    {
        VoiceLock lock(*this);
        // The music voice made by this call is removed again.
        for (auto it = persistentVoices.begin(); it != persistentVoices.end(); ++it)
        {
            if (&*it == musicVoice)
            {
                persistentVoices.erase(it);
                break;
            }
        }
        musicVoice = nullptr;
    }
    else if (musicVoice && musicVoice->IsCreated())
    {
        // A kept music voice stays but loses the source just given to it.
        musicVoice->ReleaseSource();
    }
    if (context)
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device)
    {
        alcCloseDevice(device);
        device = nullptr;
    }
    // The thread stops before the mutexes it uses are destroyed, and voices drop the mutex before
    // it goes.
    StopStreamThread();
    LockVoices(nullptr);
    DestroyLocks();
    return false;
}

// Voices and loaded sounds survive a shutdown without OpenAL objects; a later Initialize gives the
// music voice a new source.
void SoundEngine::Shutdown()
{
    if (!initialised)
        return;
    // Stopped first, so the thread cannot service a voice while its source is released.
    StopStreamThread();

    // Sources and buffers die with the context and device; release them
    // now so that no voice or sound keeps a name that a later device could
    // hand out again.
    for (auto* voices : {&persistentVoices, &oneShotVoices})
        for (SoundVoice& voice : *voices)
            voice.ReleaseSource();
    for (SoundData* sound : loadedSounds)
        sound->DeleteBuffers();
    // generation gets a fresh value here and on every unload of all sounds.
    generation = NextGeneration();

    // Voices drop the mutex before it is destroyed.
    LockVoices(nullptr);
    DestroyLocks();
    vendor.clear();
    version.clear();
    renderer.clear();
    speedOfSound = 0.0f;
    // The context is made non-current before it is destroyed, and the device is closed last.
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    initialised = false;
}

// Asks the streaming thread to stop and waits under stopMutex and stopCondition until
// threadStopped is true; does nothing when no thread runs.
void SoundEngine::StopStreamThread()
{
    if (!thread)
        return;
    threadManager.LockMutex(stopMutex);
    threadManager.StopThread(thread, false);
    // Loop on the flag: a wake-up without the thread's signal must not let
    // the mutexes be destroyed under a running thread.
    while (!threadStopped)
    {
        // When waiting fails, the mutex is released for a short sleep and the flag is checked
        // again.
        if (!threadManager.WaitCondition(stopCondition, stopMutex))
        {
            threadManager.UnlockMutex(stopMutex);
            PAL::SleepThread(1, nullptr);
            threadManager.LockMutex(stopMutex);
        }
    }
    threadManager.UnlockMutex(stopMutex);
    thread = nullptr;
}

// Each handle is nulled after destruction, so a second call does nothing.
void SoundEngine::DestroyLocks()
{
    if (stopCondition)
        threadManager.DestroyCondition(stopCondition);
    if (stopMutex)
        threadManager.DestroyMutex(stopMutex);
    if (voiceMutex)
        threadManager.DestroyMutex(voiceMutex);
    stopCondition = nullptr;
    stopMutex = nullptr;
    voiceMutex = nullptr;
}

// A null mutex gives each voice a null manager too, so voices then take no lock.
void SoundEngine::LockVoices(PAL::MutexHandle mutex)
{
    PAL::ThreadManager* manager = mutex ? &threadManager : nullptr;
    for (SoundVoice& voice : persistentVoices)
        voice.SetLock(manager, mutex);
    for (SoundVoice& voice : oneShotVoices)
        voice.SetLock(manager, mutex);
}

// Runs work when the lock is held or when no mutex exists; it is skipped, giving false, only when
// a mutex exists but could not be locked. Before Initialize, work runs unguarded.
bool SoundEngine::UnderVoiceLock(const std::function<bool()>& work)
{
    VoiceLock lock(*this);
    return !lock.Unsafe() && work();
}

// Buffers are deleted even with no engine running, but not when the mutex exists and locking it
// fails.
void SoundEngine::DeleteBuffersLocked(SoundData& sound)
{
    UnderVoiceLock([&] {
        sound.DeleteBuffers();
        return true;
    });
}

// The error flag is cleared first so only errors of this call count; false also when the lock
// could not be taken.
bool SoundEngine::CheckedCall(const std::function<void()>& call)
{
    return UnderVoiceLock([&] {
        alGetError();
        call();
        return NoError();
    });
}

// ------------------------------------------------------------------ listener

bool SoundEngine::SetListenerPosition(const Math::Vector3D& value)
{
    // Each listener setter stores its value only after OpenAL accepted it, so the cached value
    // matches the context.
    if (!CheckedCall([&] { alListener3f(AL_POSITION, value.x, value.y, value.z); }))
        return false;
    listenerPosition = value;
    return true;
}

bool SoundEngine::SetListenerVelocity(const Math::Vector3D& value)
{
    if (!CheckedCall([&] { alListener3f(AL_VELOCITY, value.x, value.y, value.z); }))
        return false;
    listenerVelocity = value;
    return true;
}

bool SoundEngine::SetListenerOrientation(const Math::Vector3D& at, const Math::Vector3D& up)
{
    // Forward then up vector: the six floats alListenerfv expects for the orientation.
    const ALfloat values[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    if (!CheckedCall([&] { alListenerfv(AL_ORIENTATION, values); }))
        return false;
    listenerAt = at;
    listenerUp = up;
    return true;
}

void SoundEngine::GetListenerOrientation(Math::Vector3D& at, Math::Vector3D& up) const
{
    at = listenerAt;
    up = listenerUp;
}

bool SoundEngine::SetMasterVolume(float value)
{
    if (!CheckedCall([&] { alListenerf(AL_GAIN, value); }))
        return false;
    masterVolume = value;
    return true;
}

bool SoundEngine::SetSpeedOfSound(float value)
{
    if (!CheckedCall([&] { alSpeedOfSound(value); }))
        return false;
    speedOfSound = value;
    return true;
}

bool SoundEngine::SetDopplerFactor(float value)
{
    if (!CheckedCall([&] { alDopplerFactor(value); }))
        return false;
    dopplerFactor = value;
    return true;
}

bool SoundEngine::SetDistanceModel(int index)
{
    // An index outside 0 to 6 is stored without any OpenAL call and reported as success;
    // Initialize passes it again later with the same result.
    if (index < 0 || index > 6)
    {
        distanceModel = index;
        return true;
    }
    if (!CheckedCall([&] { alDistanceModel(distanceModels[index]); }))
        return false;
    distanceModel = index;
    return true;
}

// -------------------------------------------------------------------- sounds

SoundData* SoundEngine::LoadSound(const Core::String& fileName, float split)
{
    // A negative split would make an intro longer than the data.
    if (!(split >= 0.0f))
        return nullptr;
    // The sound is owned here until it is uploaded; every early return frees it.
    std::unique_ptr<SoundData> sound(new SoundData());
    if (sound->LoadAll(fileName) != SOUND_OK)
        return nullptr;

    // Clamped: a split of 1.5 is stored as 1.0, so FindSound must then be asked for 1.0.
    if (split > 1.0f)
        split = 1.0f;
    sound->split = split;
    const bool uploaded = UnderVoiceLock([&] {
        // Split 0 uploads all the data into one buffer; any other split puts the intro and the
        // rest into two.
        if (split == 0.0f)
            return sound->MakeBuffers(1) &&
                   sound->UploadBlock(sound->bufferIds[0], sound->pcmData.get(), sound->dataSize);
        // With split 1 the intro is all the data and the second buffer gets 0 bytes.
        const uint32_t intro = IntroBytes(split, sound->dataSize, sound->blockAlign);
        return sound->MakeBuffers(2) &&
               sound->UploadBlock(sound->bufferIds[0], sound->pcmData.get(), intro) &&
               sound->UploadBlock(sound->bufferIds[1], sound->pcmData.get() + intro,
                                  sound->dataSize - intro);
    });
    if (!uploaded)
    {
        DeleteBuffersLocked(*sound);
        return nullptr;
    }
    // The samples now live in the OpenAL buffers, so the memory copy is dropped.
    sound->pcmData.reset();
    SoundData* loaded = sound.release();
    loadedSounds.push_back(loaded);
    // Only whole sounds enter the cache; streams are listed only in loadedSounds.
    soundCache.push_back(SoundCacheEntry{fileName, split, loaded});
    return loaded;
}

// Example: split 0.25 of 1,000 bytes with blockAlign 4 gives 250, cut to 248, leaving 752 for the
// rest; the clamp guards against rounding above dataSize.
uint32_t SoundEngine::IntroBytes(float split, uint32_t dataSize, uint16_t blockAlign)
{
    uint32_t intro = static_cast<uint32_t>(std::floor(static_cast<double>(split) * dataSize));
    if (intro > dataSize)
        intro = dataSize;
    if (blockAlign > 0)
        intro -= intro % blockAlign;
    return intro;
}

// Opens the file, sizes one block from seconds of audio, makes at least two buffers and fills each
// with the next block. The sound is not shared yet, so its file is read without the voice lock.
SoundData* SoundEngine::LoadStream(const Core::String& fileName, float seconds,
                                   unsigned bufferCount)
{
    std::unique_ptr<SoundData> sound(new SoundData());
    if (sound->Open(fileName) != SOUND_OK)
        return nullptr;
    const uint32_t align = sound->blockAlign;
    // Example: 0.5 s of 44,100 Hz stereo at 176,400 bytes per second gives 88,200 bytes. The
    // negated comparison below also rejects NaN and negative seconds.
    double block = std::floor(static_cast<double>(seconds) * sound->averageBytesPerSecond);
    // A block of less than one frame would never advance the stream.
    if (!(block >= align))
        return nullptr;
    // Nothing is gained by a block longer than the whole sound.
    const double whole = (static_cast<double>(sound->dataSize) / align + 1.0) * align;
    // Example: 1,000 data bytes with blockAlign 4 give a cap of 1,004, one frame more than the
    // data, which the rounding below keeps.
    if (block > whole)
        block = whole;
    uint32_t blockBytes = static_cast<uint32_t>(block);
    // Rounded down to whole frames; align is nonzero for any sound that opened.
    blockBytes -= blockBytes % align;

    // Fewer than two buffers is raised to two.
    const unsigned count = bufferCount > 1 ? bufferCount : 2;
    if (!UnderVoiceLock([&] { return sound->MakeBuffers(count); }))
        return nullptr;
    sound->PrepareStreamBlock(blockBytes);
    for (uint32_t i = 0; i < count; ++i)
    {
        int bytes = 0;
        // A block past the end reads 0 bytes, so a short sound leaves later buffers empty.
        sound->ReadBlock(&bytes);
        if (!UnderVoiceLock([&] {
                return sound->UploadBlock(sound->bufferIds[i], sound->pcmData.get(),
                                          static_cast<uint32_t>(bytes));
            }))
        {
            DeleteBuffersLocked(*sound);
            return nullptr;
        }
    }
    SoundData* loaded = sound.release();
    loadedSounds.push_back(loaded);
    return loaded;
}

SoundData* SoundEngine::LoadSoundOrStream(const Core::String& fileName, unsigned thresholdBytes)
{
    // The probe opens the file only to learn its data size and is gone before the real load, which
    // opens the file again.
    uint32_t size = 0;
    {
        SoundData probe;
        if (probe.Open(fileName) != SOUND_OK)
            return nullptr;
        size = probe.dataSize;
        probe.Close();
    }
    // Below the threshold the sound loads whole and unsplit; otherwise it streams in half-second
    // blocks over two buffers.
    if (size < thresholdBytes)
        return LoadSound(fileName, 0.0f);
    return LoadStream(fileName, 0.5f, 2);
}

SoundData* SoundEngine::FindSound(const Core::String& fileName, float split) const
{
    // Split is compared exactly, so only the clamped value stored by LoadSound matches.
    for (const SoundCacheEntry& entry : soundCache)
        if (entry.fileName == fileName && entry.split == split)
            return entry.sound;
    return nullptr;
}

SoundData* SoundEngine::FindLoadedSound(const Core::String& fileName) const
{
    // The first loaded sound of that name wins, whole or streamed, in load order.
    for (SoundData* sound : loadedSounds)
        if (sound->GetFileName() == fileName)
            return sound;
    return nullptr;
}

SoundData* SoundEngine::GetLoadedSound(unsigned index) const
{
    return index < loadedSounds.size() ? loadedSounds[index] : nullptr;
}

// Does nothing when the mutex exists but cannot be locked; otherwise every voice loses its sound
// before the sounds are deleted and both lists are emptied.
void SoundEngine::UnloadAllSounds()
{
    VoiceLock lock(*this);
    if (lock.Unsafe())
        return;
    // No voice may keep reading a sound that is about to go.
    for (auto* voices : {&persistentVoices, &oneShotVoices})
        for (SoundVoice& voice : *voices)
            if (voice.GetSoundData())
                voice.DetachSound();
    for (SoundData* sound : loadedSounds)
        delete sound;
    loadedSounds.clear();
    soundCache.clear();
    generation = NextGeneration();
}

// -------------------------------------------------------------------- voices

SoundVoice* SoundEngine::CreateVoice(SoundData* sound, bool relative, bool looping)
{
    if (!sound)
        return nullptr;
    VoiceLock lock(*this);
    if (lock.Failed())
        return nullptr;
    // The voice is appended first and removed again if its source or sound cannot be set up.
    persistentVoices.emplace_back();
    SoundVoice& voice = persistentVoices.back();
    voice.SetLock(&threadManager, voiceMutex);
    if (voice.CreateSource(relative, looping) && voice.AttachSound(sound))
        return &voice;
    persistentVoices.pop_back();
    return nullptr;
}

// Searches both lists by address; a voice not found gives false. Destroying the music voice makes
// the music calls fail until the engine is initialised again.
bool SoundEngine::DestroyVoice(SoundVoice* voice)
{
    if (!voice)
        return false;
    VoiceLock lock(*this);
    if (lock.Failed())
        return false;
    for (auto* voices : {&persistentVoices, &oneShotVoices})
    {
        for (auto it = voices->begin(); it != voices->end(); ++it)
        {
            if (&*it == voice)
            {
                it->Stop();
                if (voice == musicVoice)
                    musicVoice = nullptr;
                voices->erase(it);
                return true;
            }
        }
    }
    return false;
}

bool SoundEngine::PlayVoice(SoundVoice* voice)
{
    if (!voice)
        return false;
    VoiceLock lock(*this);
    // A voice already playing is not restarted and gives false.
    if (lock.Failed() || voice->IsPlaying())
        return false;
    return voice->Play();
}

bool SoundEngine::StopVoice(SoundVoice* voice)
{
    if (!voice)
        return false;
    VoiceLock lock(*this);
    return !lock.Failed() && voice->Stop();
}

bool SoundEngine::RewindVoice(SoundVoice* voice)
{
    if (!voice)
        return false;
    VoiceLock lock(*this);
    return !lock.Failed() && voice->Rewind();
}

bool SoundEngine::PauseVoice(SoundVoice* voice)
{
    // Pausing and the playing query take no engine lock.
    return voice && voice->Pause();
}

bool SoundEngine::IsVoicePlaying(SoundVoice* voice)
{
    return voice && voice->IsPlaying();
}

bool SoundEngine::IsVoiceActive(SoundVoice* voice)
{
    // The streaming thread ends voices under the lock; without it a reader
    // could see a voice inactive while its stream is still being rewound.
    VoiceLock lock(*this);
    // Runs whether or not the lock was taken.
    return voice && voice->IsActive();
}

SoundVoice* SoundEngine::FindVoiceByIdLocked(int id)
{
    // One-shot voices are searched before persistent ones; the first matching id wins.
    for (auto* voices : {&oneShotVoices, &persistentVoices})
        for (SoundVoice& voice : *voices)
            if (voice.GetId() == id)
                return &voice;
    return nullptr;
}

// The pointer is returned after the lock is released.
SoundVoice* SoundEngine::FindVoiceById(int id)
{
    VoiceLock lock(*this);
    if (lock.Unsafe())
        return nullptr;
    return FindVoiceByIdLocked(id);
}

// Runs ask while the lock is held; false when the lock fails or no voice has the id.
template <class Ask>
bool SoundEngine::AskVoiceById(int id, Ask ask)
{
    VoiceLock lock(*this);
    SoundVoice* voice = lock.Failed() ? nullptr : FindVoiceByIdLocked(id);
    return voice && ask(*voice);
}

bool SoundEngine::StopVoiceById(int id)
{
    return AskVoiceById(id, [](SoundVoice& v) { return v.Stop(); });
}

bool SoundEngine::RewindVoiceById(int id)
{
    return AskVoiceById(id, [](SoundVoice& v) { return v.Rewind(); });
}

bool SoundEngine::IsVoicePlayingById(int id)
{
    return AskVoiceById(id, [](SoundVoice& v) { return v.IsPlaying(); });
}

bool SoundEngine::IsVoiceActiveById(int id)
{
    return AskVoiceById(id, [](SoundVoice& v) { return v.IsActive(); });
}

// The size is read even if locking failed.
size_t SoundEngine::GetPersistentVoiceCount()
{
    VoiceLock lock(*this);
    return persistentVoices.size();
}

size_t SoundEngine::GetOneShotVoiceCount()
{
    VoiceLock lock(*this);
    return oneShotVoices.size();
}

// ----------------------------------------------------------------- one-shots

bool SoundEngine::PlayOneShotVoice(SoundData* sound, int* id, bool looping,
                                   const std::function<bool(SoundVoice&)>& apply)
{
    if (!sound)
        return false;
    VoiceLock lock(*this);
    if (lock.Failed())
        return false;
    // Every one-shot voice is made with relative true; apply then sets its parameters between
    // attaching and playing.
    oneShotVoices.emplace_back();
    SoundVoice& voice = oneShotVoices.back();
    voice.SetLock(&threadManager, voiceMutex);
    bool ok = voice.CreateSource(true, looping);
    // The id is written as soon as the source exists, so a caller can get an id even when the
    // voice is removed below.
    if (ok && id)
        *id = voice.GetId();
    // The chain stops at the first failure, and the voice is then removed.
    ok = ok && voice.AttachSound(sound) && apply(voice) && voice.Play();
    if (!ok)
        oneShotVoices.pop_back();
    return ok;
}

bool SoundEngine::PlayOneShot(SoundData* sound, int* id, bool looping, float gain, float pitch)
{
    // gain and pitch are captured by reference, which holds because apply runs before
    // PlayOneShotVoice returns.
    return PlayOneShotVoice(sound, id, looping, [&](SoundVoice& voice) {
        return voice.SetGain(gain) && voice.SetPitch(pitch);
    });
}

bool SoundEngine::PlayOneShotAt(SoundData* sound, int* id, const Math::Vector3D& position,
                                const Math::Vector3D& velocity, float rolloffFactor,
                                float referenceDistance, float maxDistance, bool looping,
                                float gain, float pitch)
{
    return PlayOneShotVoice(sound, id, looping, [&](SoundVoice& voice) {
        // Setters run in order and the first failure ends the chain, leaving later values unset
        // before the voice is removed.
        return voice.SetPosition(position) && voice.SetVelocity(velocity) &&
               voice.SetReferenceDistance(referenceDistance) &&
               voice.SetMaxDistance(maxDistance) && voice.SetRolloffFactor(rolloffFactor) &&
               voice.SetGain(gain) && voice.SetPitch(pitch);
    });
}

bool SoundEngine::PlayOneShotCone(SoundData* sound, int* id, const Math::Vector3D& position,
                                  const Math::Vector3D& velocity,
                                  const Math::Vector3D& direction, float coneInnerAngle,
                                  float coneOuterAngle, float coneOuterGain, float rolloffFactor,
                                  float referenceDistance, float maxDistance, bool looping,
                                  float gain, float pitch)
{
    return PlayOneShotVoice(sound, id, looping, [&](SoundVoice& voice) {
        return voice.SetPosition(position) && voice.SetVelocity(velocity) &&
               voice.SetDirection(direction) && voice.SetConeInnerAngle(coneInnerAngle) &&
               voice.SetConeOuterAngle(coneOuterAngle) &&
               voice.SetConeOuterGain(coneOuterGain) &&
               voice.SetReferenceDistance(referenceDistance) &&
               voice.SetMaxDistance(maxDistance) && voice.SetRolloffFactor(rolloffFactor) &&
               voice.SetGain(gain) && voice.SetPitch(pitch);
    });
}

// --------------------------------------------------------------------- music

bool SoundEngine::PlayMusic(SoundData* sound, bool looping, float gain, float pitch)
{
    // Stops the current music first; a failure anywhere after that leaves the music voice stopped,
    // possibly with the new sound attached.
    VoiceLock lock(*this);
    if (lock.Failed() || !musicVoice)
        return false;
    return musicVoice->Stop() && musicVoice->AttachSound(sound) && musicVoice->SetGain(gain) &&
           musicVoice->SetPitch(pitch) && musicVoice->SetLooping(looping) && musicVoice->Play();
}

bool SoundEngine::StopMusic()
{
    VoiceLock lock(*this);
    return !lock.Failed() && musicVoice && musicVoice->Stop();
}

bool SoundEngine::RewindMusic()
{
    VoiceLock lock(*this);
    return !lock.Failed() && musicVoice && musicVoice->Rewind();
}

// These music accessors take no engine lock and give false or 0 when there is no music voice.
bool SoundEngine::PauseMusic()
{
    return musicVoice && musicVoice->Pause();
}

bool SoundEngine::IsMusicPlaying()
{
    return musicVoice && musicVoice->IsPlaying();
}

bool SoundEngine::SetMusicGain(float value)
{
    return musicVoice && musicVoice->SetGain(value);
}

float SoundEngine::GetMusicGain() const
{
    return musicVoice ? musicVoice->GetGain() : 0.0f;
}

bool SoundEngine::SetMusicPitch(float value)
{
    return musicVoice && musicVoice->SetPitch(value);
}

float SoundEngine::GetMusicPitch() const
{
    return musicVoice ? musicVoice->GetPitch() : 0.0f;
}

bool SoundEngine::SetMusicLooping(bool value)
{
    return musicVoice && musicVoice->SetLooping(value);
}

bool SoundEngine::IsMusicLooping() const
{
    return musicVoice && musicVoice->IsLooping();
}

// Stops every voice, removes all but the music voice, which only loses its sound, then unloads
// every sound; the recursive voice mutex lets UnloadAllSounds lock again.
void SoundEngine::StopAll()
{
    VoiceLock lock(*this);
    if (lock.Unsafe())
        return;
    // The music voice stays: it lives as long as the engine, and the next
    // level plays its music on it.
    for (auto it = persistentVoices.begin(); it != persistentVoices.end();)
    {
        it->Stop();
        if (&*it == musicVoice)
        {
            it->DetachSound();
            ++it;
        }
        else
        {
            it = persistentVoices.erase(it);
        }
    }
    for (SoundVoice& voice : oneShotVoices)
        voice.Stop();
    // One-shots are stopped before they are destroyed.
    oneShotVoices.clear();
    UnloadAllSounds();
}

} // namespace Sound
