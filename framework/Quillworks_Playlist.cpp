#include "framework/Quillworks_Playlist.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_SavedPath.h"
#include "framework/Quillworks_TrackSource.h"
#include "sound/Sound_SoundData.h"

namespace Quillworks {

QUILL_REGISTER_CLASS(Playlist, "Quillworks::Playlist")

Playlist::Playlist() : m_owner(nullptr) {}

Playlist::Playlist(TrackSource* owner, const Core::String& name) : m_name(name), m_owner(owner) {}

Playlist::~Playlist() {}

bool Playlist::AddTrack(const Core::String& name, int loopCount)
{
    if (!m_owner)
        return false;
    if (loopCount < 0)
        loopCount = 0;
    ::Sound::SoundData* found = nullptr;
    for (unsigned int i = 0; i < m_owner->GetTrackCount() && !found; ++i) {
        ::Sound::SoundData* sound = m_owner->GetTrackSound(i);
        if (sound && sound->GetFileName() == name)
            found = sound;
    }
    // A playlist read from a save names its tracks by the path they had
    // when it was written; the juke box loads them again under this game's
    // directory, so the part from the resources folder on must do.
    const Core::String part = ResourcePart(name);
    for (unsigned int i = 0; i < m_owner->GetTrackCount() && !found && !part.empty(); ++i) {
        ::Sound::SoundData* sound = m_owner->GetTrackSound(i);
        if (sound && ResourcePart(sound->GetFileName()) == part)
            found = sound;
    }
    if (!found)
        return false;
    // The record keeps the name it was given, so that what is loaded saves
    // again as it was.
    m_tracks.push_back({name, found, loopCount, false});
    return true;
}

bool Playlist::AllPlayed() const
{
    for (const Track& track : m_tracks)
        if (!track.played)
            return false;
    return true;
}

void Playlist::ClearPlayed()
{
    for (Track& track : m_tracks)
        track.played = false;
}

void Playlist::Save(Core::File* file)
{
    *file << m_name;
    file->WriteObject(m_owner);
    *file << static_cast<unsigned int>(m_tracks.size());
    for (const Track& track : m_tracks)
        *file << track.name << static_cast<unsigned int>(track.loopCount);
}

void Playlist::Load(Core::File* file)
{
    m_tracks.clear();
    *file >> m_name;
    m_owner = file->ReadObjectAs<TrackSource>();
    std::uint32_t count = 0;
    // A name (its length) and a loop count at the least.
    if (!file->ReadCount(count, 8))
        return;
    for (std::uint32_t i = 0; i < count && !file->Failed(); ++i) {
        Core::String name;
        unsigned int loopCount = 0;
        *file >> name >> loopCount;
        if (file->Failed())
            break;
        // Loop counts above the signed range mean no extra plays.
        AddTrack(name, static_cast<int>(loopCount));
    }
}

} // namespace Quillworks
