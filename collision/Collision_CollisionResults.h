#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_Records.h"

namespace Core {
class File;
}

namespace Collision2D {

// The result records of one dynamic object, one list per record kind. The
// record in slot [used count] of a list is where the next one is written;
// Next* commits it. Lists grow by deltaBuffer slots and never shrink.
class CollisionResults {
public:
    CollisionResults();
    CollisionResults(const CollisionResults& other) = default;
    CollisionResults& operator=(const CollisionResults& other);
    ~CollisionResults() {}

    void NextBRECT_C();
    void NextDGEO_C();
    void NextCIR_C();
    void NextLNS_C();
    void NextTMAP_C();

    // Empties every list for a new pass; only counts and user-id slots are
    // reset, and only in slots written since the last Clear.
    void Clear();
    // True when any list holds a record.
    bool HasAny() const;

    void Write(Core::File& file) const;
    // Rejects counts not below their buffers and buffers beyond sane sizes.
    bool Read(Core::File& file);

    RecordList<BRECT_C> rectangleResults;
    RecordList<DGEO_C> geometricResults;
    RecordList<CIR_C> staticCircleResults;
    RecordList<LNS_C> staticLineSegmentResults;
    RecordList<TMAP_C> tileMapResults;
    int32_t buffer_BRECT_C;
    int32_t buffer_DGEO_C;
    int32_t buffer_CIR_C;
    int32_t buffer_LNS_C;
    int32_t buffer_TMAP_C;
    int32_t currentBRECT_CNumber;
    int32_t currentDGEO_CNumber;
    int32_t currentCIR_CNumber;
    int32_t currentLNS_CNumber;
    int32_t currentTMAP_CNumber;
    int32_t deltaBuffer;
    int32_t initialBuffer_TMAP_C;

private:
    // Loaded records sit anywhere in the lists: the next Clear visits all.
    void MarkAllWritten();
};

} // namespace Collision2D
