#pragma once

#include "core/Core_Object.h"
#include "core/Core_String.h"

namespace Sound {
class SoundData;
}

namespace Quillworks {

// The loaded tracks a playlist picks its records from: the juke box that
// owns the playlist. A playlist knows its owner only as this.
class TrackSource : public Core::Object {
public:
    virtual unsigned int GetTrackCount() const = 0;
    virtual ::Sound::SoundData* GetTrackSound(unsigned int index) const = 0;

    // The part of a loaded file name that a save keeps: from the last
    // "\resources", else the last "\Resources", else nothing; either
    // separator counts, and the part kept has backslashes.
    static Core::String ResourcePart(const Core::String& fileName);
};

} // namespace Quillworks
