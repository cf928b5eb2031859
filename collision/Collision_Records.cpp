/*
 * Saves and loads the collision result records in a fixed binary order. Each Write emits its
 * fields and each Read takes them back in the same order, returning false at the first failed or
 * invalid value. Reads set owner pointers to null because owners are never written. DGEO_C and
 * TMAP_C keep growable lists: CommitSlot counts a slot and grows the list by deltaBuffer. Their
 * files store the buffer, the used count and only the used entries, and the headers are checked
 * and the file's allocation budget charged before any list grows.
 */
#include "collision/Collision_Records.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_File.h"

namespace Collision2D {

using namespace FileIO;

namespace {

// A list header read from a file: the buffer must exceed the used count and
// both must stay within what a real pass produces.
bool ValidListHeader(int32_t buffer, int32_t count)
{
    // count must stay below buffer because CommitSlot grows the list as soon as the count reaches
    // the buffer: buffer 5 with count 4 passes, but count 5 fails.
    return buffer >= 1 && uint32_t(buffer) <= kMaxRecordSlots && count >= 0 && count < buffer;
}

// A delta of 0 would let CommitSlot raise the buffer by nothing, so the count could pass the
// allocated slots.
bool ValidDelta(int32_t delta)
{
    return delta >= 1 && delta <= 4096;
}

} // namespace

// ---- COLLISION_C ----

void COLLISION_C::Write(Core::File& file) const
{
    PutU32(file, id);
    PutPoint(file, contactPosition);
    PutF32(file, contactOrientation);
    PutF32(file, penetrationDistance);
}

bool COLLISION_C::Read(Core::File& file)
{
    return GetU32(file, id) && GetPoint(file, contactPosition) &&
           GetF32(file, contactOrientation) && GetF32(file, penetrationDistance);
}

// ---- BRECT_C ----

void BRECT_C::Write(Core::File& file) const
{
    PutU32(file, id);
    rectangleIntersection.Write(file);
    PutPoint(file, contactPosition);
    PutF32(file, contactOrientation);
}

bool BRECT_C::Read(Core::File& file)
{
    // owner is not in the file, so a loaded record points at no game object.
    owner = nullptr;
    return GetU32(file, id) && rectangleIntersection.Read(file) &&
           GetPoint(file, contactPosition) && GetF32(file, contactOrientation);
}

// ---- CIR_C / LNS_C ----

ShapeContact_C::ShapeContact_C()
{
    ResetUserIds();
}

void ShapeContact_C::ResetUserIds()
{
    for (int k = 0; k < 4; ++k) {
        myCircleUserId[k] = NO_USER_ID;
        myLineSegmentUserId[k] = NO_USER_ID;
    }
    numberOfIntersectedPoints = 0;
}

void ShapeContact_C::Write(Core::File& file) const
{
    // Base fields come first, then the points, normals and user ids interleaved per index; Read
    // follows the same order.
    COLLISION_C::Write(file);
    for (int k = 0; k < 4; ++k) {
        PutPoint(file, contactPoint[k]);
        PutPoint(file, normal[k]);
        PutI32(file, myCircleUserId[k]);
        PutI32(file, myLineSegmentUserId[k]);
    }
    PutU32(file, numberOfIntersectedPoints);
    PutU32(file, userId);
}

bool ShapeContact_C::Read(Core::File& file)
{
    owner = nullptr;
    if (!COLLISION_C::Read(file))
        return false;
    for (int k = 0; k < 4; ++k) {
        if (!GetPoint(file, contactPoint[k]) || !GetPoint(file, normal[k]) ||
            !GetI32(file, myCircleUserId[k]) || !GetI32(file, myLineSegmentUserId[k]))
            return false;
    }
    if (!GetU32(file, numberOfIntersectedPoints) || !GetU32(file, userId))
        return false;
    // Readers index contactPoint and normal by this count.
    return numberOfIntersectedPoints <= 4;
}

// ---- DGEO_C ----

DGEO_C::DGEO_C() : lineSegments(5), circles(5) {}

// Example: with 5 slots, buffer 5 and count 4, committing makes count 5, which reaches the buffer,
// so 5 more slots are added and buffer becomes 10.
void DGEO_C::NextLNS_C()
{
    CommitSlot(lineSegments, currentLineSegmentsNumber, buffer_LineSegments, deltaBuffer);
}

void DGEO_C::NextCIR_C()
{
    CommitSlot(circles, currentCirclesNumber, buffer_Circles, deltaBuffer);
}

void DGEO_C::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    // Only the used entries follow their count; slots past it are not saved.
    PutU32(file, uint32_t(buffer_LineSegments));
    PutU32(file, uint32_t(currentLineSegmentsNumber));
    for (int32_t i = 0; i < currentLineSegmentsNumber; ++i)
        lineSegments[size_t(i)].Write(file);
    PutU32(file, uint32_t(buffer_Circles));
    PutU32(file, uint32_t(currentCirclesNumber));
    for (int32_t i = 0; i < currentCirclesNumber; ++i)
        circles[size_t(i)].Write(file);
    PutU32(file, uint32_t(deltaBuffer));
}

namespace {

template <class T>
bool ReadList(Core::File& file, std::vector<T>& list, int32_t& buffer, int32_t& count)
{
    // The header goes to locals and is checked before anything is allocated or assigned.
    int32_t b = 0, n = 0;
    if (!GetI32(file, b) || !GetI32(file, n) || !ValidListHeader(b, n))
        return false;
    // The slots already there stay; the stored buffer's worth is appended.
    // Empty slots take no file bytes; the file's size bounds them all.
    if (!file.ChargeAllocation(uint64_t(b) * sizeof(T)))
        return false;
    list.resize(list.size() + size_t(b));
    // Entries are read into the first n slots, and buffer and count change only once every entry
    // has been read.
    for (int32_t i = 0; i < n; ++i)
        if (!list[size_t(i)].Read(file))
            return false;
    buffer = b;
    count = n;
    return true;
}

} // namespace

bool DGEO_C::Read(Core::File& file)
{
    owner = nullptr;
    int32_t delta = 0;
    // Order matches Write: base, line segments, circles, then delta. A failure part way leaves the
    // lists already read in place.
    if (!COLLISION_C::Read(file) ||
        !ReadList(file, lineSegments, buffer_LineSegments, currentLineSegmentsNumber) ||
        !ReadList(file, circles, buffer_Circles, currentCirclesNumber) || !GetI32(file, delta) ||
        !ValidDelta(delta))
        return false;
    deltaBuffer = delta;
    return true;
}

// ---- TMAP_DATA_BASE / TMAP_DATA ----

void TMAP_DATA_BASE::Write(Core::File& file) const
{
    // id takes one byte; the signed cell fields go out through an unsigned cast and come back
    // through GetI32.
    PutU8(file, id);
    PutU32(file, uint32_t(cellX));
    PutU32(file, uint32_t(cellY));
    PutU32(file, uint32_t(collisionSide));
    PutU32(file, uint32_t(hotSpotIndex));
}

bool TMAP_DATA_BASE::Read(Core::File& file)
{
    return GetU8(file, id) && GetI32(file, cellX) && GetI32(file, cellY) &&
           GetI32(file, collisionSide) && GetI32(file, hotSpotIndex);
}

void TMAP_DATA::Write(Core::File& file) const
{
    TMAP_DATA_BASE::Write(file);
    PutPoint(file, position);
    PutPoint(file, normal);
    PutF32(file, zAngle);
}

bool TMAP_DATA::Read(Core::File& file)
{
    return TMAP_DATA_BASE::Read(file) && GetPoint(file, position) && GetPoint(file, normal) &&
           GetF32(file, zAngle);
}

// ---- TMAP_C ----

TMAP_C::TMAP_C() : newEntries(20), staticEntries(20) {}

// Both lists grow by the same deltaBuffer. Example: count 19 becomes 20, which reaches buffer 20,
// so the list gains 5 slots and buffer becomes 25.
void TMAP_C::NextNewEntry()
{
    CommitSlot(newEntries, currentNewIdsNumber, buffer_NewIds, deltaBuffer);
}

void TMAP_C::NextStaticEntry()
{
    CommitSlot(staticEntries, currentStaticIdsNumber, buffer_StaticIds, deltaBuffer);
}

// The slot is counted and the list grown first, then the entry lands at the new count minus one:
// count 0 becomes 1 and index 0 is written.
void TMAP_C::AddNewEntry(const TMAP_DATA& entry)
{
    NextNewEntry();
    newEntries[size_t(currentNewIdsNumber - 1)] = entry;
}

void TMAP_C::AddStaticEntry(const TMAP_DATA_BASE& entry)
{
    NextStaticEntry();
    staticEntries[size_t(currentStaticIdsNumber - 1)] = entry;
}

// This header order (delta, both counts, both buffers) differs from DGEO_C's and must match Read.
void TMAP_C::Write(Core::File& file) const
{
    COLLISION_C::Write(file);
    PutI32(file, deltaBuffer);
    PutI32(file, currentNewIdsNumber);
    PutI32(file, currentStaticIdsNumber);
    PutI32(file, buffer_NewIds);
    PutI32(file, buffer_StaticIds);
    for (int32_t i = 0; i < currentNewIdsNumber; ++i)
        newEntries[size_t(i)].Write(file);
    for (int32_t i = 0; i < currentStaticIdsNumber; ++i)
        staticEntries[size_t(i)].Write(file);
}

bool TMAP_C::Read(Core::File& file)
{
    owner = nullptr;
    int32_t delta = 0, nNew = 0, nStatic = 0, bNew = 0, bStatic = 0;
    if (!COLLISION_C::Read(file) || !GetI32(file, delta) || !GetI32(file, nNew) ||
        !GetI32(file, nStatic) || !GetI32(file, bNew) || !GetI32(file, bStatic))
        return false;
    // Every header value is checked before the single charge below covers both lists.
    if (!ValidDelta(delta) || !ValidListHeader(bNew, nNew) || !ValidListHeader(bStatic, nStatic))
        return false;
    // Sizes are multiplied in 64 bits so the product cannot wrap as a 32-bit value would.
    if (!file.ChargeAllocation(uint64_t(bNew) * sizeof(TMAP_DATA) + uint64_t(bStatic) * sizeof(TMAP_DATA_BASE)))
        return false;
    newEntries.resize(newEntries.size() + size_t(bNew));
    for (int32_t i = 0; i < nNew; ++i)
        if (!newEntries[size_t(i)].Read(file))
            return false;
    staticEntries.resize(staticEntries.size() + size_t(bStatic));
    for (int32_t i = 0; i < nStatic; ++i)
        if (!staticEntries[size_t(i)].Read(file))
            return false;
    // Header members change only after both lists have been read in full.
    deltaBuffer = delta;
    currentNewIdsNumber = nNew;
    currentStaticIdsNumber = nStatic;
    buffer_NewIds = bNew;
    buffer_StaticIds = bStatic;
    return true;
}

} // namespace Collision2D
