#pragma once

#include "core/Core_Object.h"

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
};

} // namespace Quillworks
