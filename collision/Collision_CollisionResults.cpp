/*
 * Keeps the per-object result lists. The constructor sizes each list, the Next* methods commit the
 * record being written through CommitSlot, and Clear empties the lists between passes. Write
 * stores each list as buffer size, count and the used records, then the growth step and the
 * initial tile-map size. Read checks and restores the same layout. Loaded lists are marked fully
 * written so that the next Clear resets every slot they hold.
 */
#include "collision/Collision_CollisionResults.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_File.h"

namespace Collision2D {

using namespace FileIO;

CollisionResults::CollisionResults()
    : deltaBuffer(5), initialBuffer_TMAP_C(20)
{
    buffer_BRECT_C = buffer_DGEO_C = buffer_CIR_C = buffer_LNS_C = deltaBuffer;
    buffer_TMAP_C = initialBuffer_TMAP_C;
    currentBRECT_CNumber = currentDGEO_CNumber = currentCIR_CNumber = currentLNS_CNumber =
        currentTMAP_CNumber = 0;
    rectangleResults.resize(size_t(buffer_BRECT_C));
    geometricResults.resize(size_t(buffer_DGEO_C));
    staticCircleResults.resize(size_t(buffer_CIR_C));
    staticLineSegmentResults.resize(size_t(buffer_LNS_C));
    tileMapResults.resize(size_t(buffer_TMAP_C));
}

CollisionResults& CollisionResults::operator=(const CollisionResults& other)
{
    // Assignment to itself is a no-op. Otherwise every list, buffer size, count and growth setting
    // is copied.
    if (this != &other) {
        rectangleResults = other.rectangleResults;
        geometricResults = other.geometricResults;
        staticCircleResults = other.staticCircleResults;
        staticLineSegmentResults = other.staticLineSegmentResults;
        tileMapResults = other.tileMapResults;
        buffer_BRECT_C = other.buffer_BRECT_C;
        buffer_DGEO_C = other.buffer_DGEO_C;
        buffer_CIR_C = other.buffer_CIR_C;
        buffer_LNS_C = other.buffer_LNS_C;
        buffer_TMAP_C = other.buffer_TMAP_C;
        currentBRECT_CNumber = other.currentBRECT_CNumber;
        currentDGEO_CNumber = other.currentDGEO_CNumber;
        currentCIR_CNumber = other.currentCIR_CNumber;
        currentLNS_CNumber = other.currentLNS_CNumber;
        currentTMAP_CNumber = other.currentTMAP_CNumber;
        deltaBuffer = other.deltaBuffer;
        initialBuffer_TMAP_C = other.initialBuffer_TMAP_C;
    }
    return *this;
}

void CollisionResults::NextBRECT_C()
{
    // Each Next* passes its list, used count and buffer size to CommitSlot, with deltaBuffer as
    // the growth step.
    CommitSlot(rectangleResults, currentBRECT_CNumber, buffer_BRECT_C, deltaBuffer);
}

void CollisionResults::NextDGEO_C()
{
    CommitSlot(geometricResults, currentDGEO_CNumber, buffer_DGEO_C, deltaBuffer);
}

void CollisionResults::NextCIR_C()
{
    CommitSlot(staticCircleResults, currentCIR_CNumber, buffer_CIR_C, deltaBuffer);
}

void CollisionResults::NextLNS_C()
{
    CommitSlot(staticLineSegmentResults, currentLNS_CNumber, buffer_LNS_C, deltaBuffer);
}

void CollisionResults::NextTMAP_C()
{
    CommitSlot(tileMapResults, currentTMAP_CNumber, buffer_TMAP_C, deltaBuffer);
}

// Slots past a list's written mark are already in their cleared state, so
// only the marked ones are visited; the result is the same as resetting
// every buffered slot.
void CollisionResults::Clear()
{
    currentBRECT_CNumber = 0;
    // Rectangle records need no per-slot reset; marking the list cleared is enough.
    rectangleResults.MarkCleared();
    const size_t geometric = geometricResults.WrittenCount();
    for (size_t i = 0; i < geometric; ++i) {
        // Geometric records hold their own circle and segment lists. In each written slot of
        // those, only the first user id of each kind is set back to NO_USER_ID.
        DGEO_C& g = geometricResults[i];
        const size_t circles = g.circles.WrittenCount();
        for (size_t j = 0; j < circles; ++j) {
            g.circles[j].myLineSegmentUserId[0] = NO_USER_ID;
            g.circles[j].myCircleUserId[0] = NO_USER_ID;
        }
        const size_t segments = g.lineSegments.WrittenCount();
        for (size_t j = 0; j < segments; ++j) {
            g.lineSegments[j].myLineSegmentUserId[0] = NO_USER_ID;
            g.lineSegments[j].myCircleUserId[0] = NO_USER_ID;
        }
        g.circles.MarkCleared();
        g.lineSegments.MarkCleared();
        g.currentCirclesNumber = 0;
        g.currentLineSegmentsNumber = 0;
    }
    geometricResults.MarkCleared();
    currentDGEO_CNumber = 0;
    const size_t circles = staticCircleResults.WrittenCount();
    for (size_t i = 0; i < circles; ++i)
        staticCircleResults[i].ResetUserIds();
    staticCircleResults.MarkCleared();
    currentCIR_CNumber = 0;
    const size_t segments = staticLineSegmentResults.WrittenCount();
    for (size_t i = 0; i < segments; ++i)
        staticLineSegmentResults[i].ResetUserIds();
    staticLineSegmentResults.MarkCleared();
    currentLNS_CNumber = 0;
    const size_t maps = tileMapResults.WrittenCount();
    for (size_t i = 0; i < maps; ++i) {
        // Tile-map records keep their id arrays; only the two counts go back to zero.
        tileMapResults[i].currentNewIdsNumber = 0;
        tileMapResults[i].currentStaticIdsNumber = 0;
    }
    tileMapResults.MarkCleared();
    currentTMAP_CNumber = 0;
}

// Marks every slot as written, including the nested lists of every geometric record, so that
// nothing loaded escapes the next Clear.
void CollisionResults::MarkAllWritten()
{
    rectangleResults.MarkAllWritten();
    geometricResults.MarkAllWritten();
    for (DGEO_C& g : geometricResults) {
        g.circles.MarkAllWritten();
        g.lineSegments.MarkAllWritten();
    }
    staticCircleResults.MarkAllWritten();
    staticLineSegmentResults.MarkAllWritten();
    tileMapResults.MarkAllWritten();
}

bool CollisionResults::HasAny() const
{
    // Only the counts are looked at, not the record contents.
    return currentBRECT_CNumber > 0 || currentDGEO_CNumber > 0 || currentCIR_CNumber > 0 ||
           currentLNS_CNumber > 0 || currentTMAP_CNumber > 0;
}

namespace {

template <class T>
void WriteList(Core::File& file, const std::vector<T>& list, int32_t buffer, int32_t count)
{
    // Only the first count records are written. Slots from count up to buffer take no bytes in the
    // file.
    PutU32(file, uint32_t(buffer));
    PutU32(file, uint32_t(count));
    for (int32_t i = 0; i < count; ++i)
        list[size_t(i)].Write(file);
}

template <class T>
bool ReadList(Core::File& file, std::vector<T>& list, int32_t& buffer, int32_t& count)
{
    uint32_t b = 0, n = 0;
    if (!GetU32(file, b) || !GetU32(file, n))
        return false;
    // The buffer must be between 1 and kMaxRecordSlots, and the count must be strictly below it so
    // a slot remains for the next write. For example, buffer 5 with count 5 is rejected.
    if (b < 1 || b > kMaxRecordSlots || n >= b)
        return false;
    // Empty slots take no file bytes; the file's size bounds them all.
    if (!file.ChargeAllocation(uint64_t(b) * sizeof(T)))
        return false;
    std::vector<T> read(b);
    for (uint32_t i = 0; i < n; ++i)
        if (!read[i].Read(file))
            return false;
    // The list is swapped in only after every record has read, so a failure leaves the earlier
    // contents in place.
    list.swap(read);
    buffer = int32_t(b);
    count = int32_t(n);
    return true;
}

} // namespace

void CollisionResults::Write(Core::File& file) const
{
    WriteList(file, rectangleResults, buffer_BRECT_C, currentBRECT_CNumber);
    WriteList(file, geometricResults, buffer_DGEO_C, currentDGEO_CNumber);
    WriteList(file, staticCircleResults, buffer_CIR_C, currentCIR_CNumber);
    WriteList(file, staticLineSegmentResults, buffer_LNS_C, currentLNS_CNumber);
    WriteList(file, tileMapResults, buffer_TMAP_C, currentTMAP_CNumber);
    PutU32(file, uint32_t(deltaBuffer));
    PutU32(file, uint32_t(initialBuffer_TMAP_C));
}

bool CollisionResults::Read(Core::File& file)
{
    uint32_t delta = 0, initial = 0;
    if (!ReadList(file, rectangleResults, buffer_BRECT_C, currentBRECT_CNumber) ||
        !ReadList(file, geometricResults, buffer_DGEO_C, currentDGEO_CNumber) ||
        !ReadList(file, staticCircleResults, buffer_CIR_C, currentCIR_CNumber) ||
        !ReadList(file, staticLineSegmentResults, buffer_LNS_C, currentLNS_CNumber) ||
        !ReadList(file, tileMapResults, buffer_TMAP_C, currentTMAP_CNumber) ||
        !GetU32(file, delta) || !GetU32(file, initial)) {
        // ReadList replaces a list only on success, so the lists read before the failure hold
        // loaded records.
        MarkAllWritten(); // lists read before the failure hold loaded records
        return false;
    }
    // A growth step of 0 would let a list run full without growing.
    if (delta < 1 || delta > 4096)
        return false;
    deltaBuffer = int32_t(delta);
    // The initial tile-map size is stored as read, with no range check.
    initialBuffer_TMAP_C = int32_t(initial);
    MarkAllWritten();
    return true;
}

} // namespace Collision2D
