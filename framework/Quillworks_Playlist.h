#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <vector>

namespace Sound {
class SoundData;
}

namespace Quillworks {

class TrackSource;

// A named, ordered list of a juke box's tracks, each with a number of extra
// plays and a mark for having played in the current pass.
class Playlist : public Core::Object {
public:
    struct Track {
        // The name the track was added by: the file name of the loaded sound
        // (the path it was loaded from), or as a save wrote it.
        Core::String name;
        ::Sound::SoundData* sound;
        int loopCount;
        bool played;
    };

    Playlist();
    Playlist(TrackSource* owner, const Core::String& name);
    ~Playlist() override;

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // Appends the owner's loaded track of that name; false when there is no
    // owner or no such track. A negative loop count becomes 0.
    bool AddTrack(const Core::String& name, int loopCount);
    // True when every track has played (and for an empty playlist).
    bool AllPlayed() const;
    void ClearPlayed();

    const Core::String& GetName() const { return m_name; }
    TrackSource* GetOwner() const { return m_owner; }
    void SetOwner(TrackSource* owner) { m_owner = owner; }
    unsigned int GetTrackCount() const { return static_cast<unsigned int>(m_tracks.size()); }
    Track& GetTrack(unsigned int index) { return m_tracks[index]; }
    const Track& GetTrack(unsigned int index) const { return m_tracks[index]; }
    std::vector<Track>& GetTracks() { return m_tracks; }

private:
    std::vector<Track> m_tracks;
    Core::String m_name;
    TrackSource* m_owner; // the juke box; not counted: the owner holds the playlist
};

} // namespace Quillworks
