/*
 * Each sound keeps a playing mark, the id of the object it plays for (-1 for none) and a hold
 * counter. PlayAt refuses while the hold runs; otherwise PlaySteps moves the sound, records the
 * requester, marks and plays it and restarts the hold. FollowRequester, the per-frame step of
 * following sounds, pauses outside the main level; inside it counts the hold down, moves onto a
 * requester FindRequester still finds, and resumes play if the mark was cleared.
 */
#include "game/sound/KELMIR_MasterSoundClass.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Quillworks_FindObject.h"
#include "game/KELMIR_ContentClasses.h"
#include "game/KELMIR_ActorSupport.h"

QUILL_REGISTER_CLASS(MasterSoundClass, "MasterSoundClass")
KELMIR_REGISTER_SOUND(MasterSoundClass);

MasterSoundClass::MasterSoundClass() : m_playing(false), m_requesterId(-1), m_hold(0) {}

MasterSoundClass::MasterSoundClass(const Core::String& path, int mode, float intensity, bool loop, float split,
                                   bool whole)
    : Quillworks::Sound(path, mode, intensity, loop, split, whole), m_playing(false), m_requesterId(-1), m_hold(0)
{
}

MasterSoundClass::MasterSoundClass(const MasterSoundClass& other)
    : Quillworks::Sound(other), m_playing(false), m_requesterId(-1), m_hold(0)
{
}

MasterSoundClass::~MasterSoundClass() {}

void MasterSoundClass::OnStart()
{
    m_playing = false;
    m_requesterId = -1;
    m_hold = 0;
}

void MasterSoundClass::PlaySteps(int requesterId, bool restart, int hold, const Math::Point2D& position)
{
    SetPosition(position);
    m_requesterId = requesterId;
    m_playing = true;
    Play(restart);
    m_hold = hold;
}

void MasterSoundClass::PlayAt(int requesterId, bool restart, int hold, const Math::Point2D& position)
{
    // Example: a hold of 10 refuses requests until ten UpdatePlayState calls have counted it to 0.
    if (m_hold == 0)
        PlaySteps(requesterId, restart, hold, position);
}

void MasterSoundClass::UpdatePlayState()
{
    if (m_hold > 0)
        --m_hold;
    // A voice that ended on its own drops its requester, so FollowRequester will not restart it; a
    // pause only clears the mark and keeps the id.
    if (m_playing && !IsPlaying()) {
        m_requesterId = -1;
        m_playing = false;
    }
}

Quillworks::GameObject* MasterSoundClass::FindRequester(int id) const
{
    return id < 0 ? nullptr : Quillworks::FindObjectById<Quillworks::GameObject>(id);
}

void MasterSoundClass::FollowRequester()
{
    if (!Actors::MainLevelRunning()) {
        m_playing = false;
        Pause();
        return;
    }
    UpdatePlayState();
    Quillworks::GameObject* requester = FindRequester(m_requesterId);
    if (!requester)
        return;
    SetPosition(requester->GetPosition());
    if (!m_playing) {
        Play(false);
        m_playing = true;
    }
}
