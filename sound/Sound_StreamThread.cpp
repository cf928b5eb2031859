#include "sound/Sound_SoundEngine.h"

namespace Sound {

// The streaming thread: every period it refills streams, loops the tails of
// two-part sounds, notices voices that ended and drops finished one-shots.
void SoundEngine::StreamThread(PAL::Thread* thread)
{
    SoundEngine* engine = static_cast<SoundEngine*>(thread->GetData());
    const int requested = engine->updatePeriod;
    const int period = requested > 0 ? requested : 1;
    PAL::ThreadManager& manager = engine->threadManager;

    while (PAL::Thread::IsRunning(thread))
    {
        if (manager.LockMutex(engine->voiceMutex))
        {
            engine->ServiceVoices();
            // Leave no error of ours for the main thread's next check.
            alGetError();
            manager.UnlockMutex(engine->voiceMutex);
        }
        PAL::SleepThread(static_cast<unsigned>(period), thread);
    }

    manager.LockMutex(engine->stopMutex);
    engine->threadStopped = true;
    manager.SignalCondition(engine->stopCondition, false);
    manager.UnlockMutex(engine->stopMutex);
}

void SoundEngine::ServiceVoices()
{
    for (auto it = oneShotVoices.begin(); it != oneShotVoices.end();)
    {
        if (ServiceOneShot(*it))
        {
            ++it;
        }
        else
        {
            it->DetachSound();
            it = oneShotVoices.erase(it);
        }
    }
    for (SoundVoice& voice : persistentVoices)
        ServicePersistent(voice);
}

bool SoundEngine::ServiceOneShot(SoundVoice& voice)
{
    const bool playable = voice.GetSoundData() && voice.IsActive();
    switch (voice.GetMode())
    {
    case VOICE_STATIC:
        return voice.GetSoundData() && voice.IsPlayingOrPaused();
    case VOICE_INTRO_TAIL:
        if (!playable)
            return false;
        if (voice.IsLooping())
        {
            voice.LoopTail();
            return true;
        }
        return voice.IsPlayingOrPaused();
    case VOICE_STREAM:
        if (!playable)
            return false;
        voice.RefillStream();
        if (voice.IsPlayingOrPaused())
            return true;
        if (voice.GetBuffersQueued() > 0)
        {
            // Ran dry before the refill: go on with what is queued now.
            voice.Play();
            return true;
        }
        if (voice.IsLooping())
        {
            voice.RestartStream();
            return true;
        }
        return false;
    default:
        return true;
    }
}

void SoundEngine::ServicePersistent(SoundVoice& voice)
{
    if (!voice.IsActive() || !voice.GetSoundData())
        return;
    switch (voice.GetMode())
    {
    case VOICE_STATIC:
        if (!voice.IsPlayingOrPaused())
            voice.Stop();
        break;
    case VOICE_INTRO_TAIL:
        if (voice.IsLooping())
            voice.LoopTail();
        else if (!voice.IsPlayingOrPaused())
            voice.Stop(); // ended: its owner sees it inactive and frees it
        break;
    case VOICE_STREAM:
        voice.RefillStream();
        if (voice.IsPlayingOrPaused())
            break;
        if (voice.GetBuffersQueued() > 0)
            voice.Play();
        else if (voice.IsLooping())
            voice.RestartStream();
        else
        {
            // At its end: stopping rewinds and refills it, ready to play again.
            voice.QueueAllBuffers();
            voice.Stop();
        }
        break;
    default:
        break;
    }
}

} // namespace Sound
