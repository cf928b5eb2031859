// File form of a collision layer.
#include <algorithm>

#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_FileIO.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"

namespace Collision2D {

using namespace FileIO;

namespace {

// Writes the count and then each slot as an unsigned 32-bit value. A negative slot keeps its bit
// pattern, and GetSlots reads it back as signed.
void PutSlots(Core::File& file, const std::vector<int32_t>& slots)
{
    PutU32(file, uint32_t(slots.size()));
    for (int32_t s : slots)
        PutU32(file, uint32_t(s));
}

bool GetSlots(Core::File& file, std::vector<int32_t>& slots)
{
    uint32_t n = 0;
    if (!GetCount(file, n, 4))
        return false;
    // The file is read into a temporary first, so a read that fails part way leaves the caller's
    // list unchanged.
    std::vector<int32_t> read(n);
    for (uint32_t i = 0; i < n; ++i)
        if (!GetI32(file, read[i]))
            return false;
    // The slots are appended after any entries the list already holds; they do not replace them.
    slots.insert(slots.end(), read.begin(), read.end());
    return true;
}

// Writes the capacity, then the count, then one record for each non-null slot from 1 to count-1.
// Slot 0 and free (null) slots write nothing. For example, with count 4 and slot 2 free, only the
// records of slots 1 and 3 follow. The reader works out which slots carry no record from the free
// lists written before the arrays.
template <class T>
void PutArray(Core::File& file, const std::vector<T*>& array, int32_t count)
{
    PutU32(file, uint32_t(array.size()));
    PutU32(file, uint32_t(count));
    // The loop also stops at the end of the vector, so a count larger than the array never reads
    // past it.
    for (int32_t i = 1; i < count && size_t(i) < array.size(); ++i)
        if (array[size_t(i)])
            array[size_t(i)]->Write(file);
}

// Every free slot must be a distinct slot in use range: a slot listed twice
// would be handed to two objects.
bool ValidFreeSlots(const std::vector<int32_t>& slots, int32_t count)
{
    std::vector<int32_t> sorted(slots);
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        // Slot 0 is reserved and count is one past the last used slot. With count 4, only 1, 2 and
        // 3 are accepted. After the sort, {2, 2} fails the neighbour comparison below.
        if (sorted[i] < 1 || sorted[i] >= count)
            return false;
        if (i > 0 && sorted[i] == sorted[i - 1])
            return false;
    }
    return true;
}

// Capacity and count of one slot array: the count must stay below the
// capacity and within the id range of its kind.
bool GetArrayHeader(Core::File& file, int32_t maxSlot, uint32_t& capacity, uint32_t& count)
{
    if (!GetU32(file, capacity) || !GetU32(file, count))
        return false;
    // count >= 1 keeps slot 0 reserved. count < capacity makes every used slot index into the
    // array. count - 1 <= maxSlot keeps the highest id in its kind's range. The capacity may
    // exceed that range by at most 64. For example, with maxSlot 100 the count can be up to 101
    // and the capacity up to 164.
    return count >= 1 && count < capacity && count - 1 <= uint32_t(maxSlot) &&
           capacity <= uint32_t(maxSlot) + 64;
}

// Reads the header, checks the free list against the count, then rebuilds the array. Each used
// slot from 1 upward gets a new object from make, its record is read, and fix stamps the slot onto
// it. fix returning false rejects the record.
template <class T, class Make, class Fix>
bool GetArray(Core::File& file, std::vector<T*>& array, int32_t& count,
              const std::vector<int32_t>& freeSlots, int32_t maxSlot, Make make, Fix fix)
{
    uint32_t capacity = 0, n = 0;
    if (!GetArrayHeader(file, maxSlot, capacity, n))
        return false;
    // This check guarantees every free slot is below n, so the isFree lookups below stay inside
    // the vector.
    if (!ValidFreeSlots(freeSlots, int32_t(n)))
        return false;
    // Every slot starts null, and free slots stay null.
    array.assign(capacity, nullptr);
    // One flag per slot: a search of the free list per slot is quadratic.
    std::vector<bool> isFree(n, false);
    for (int32_t slot : freeSlots)
        isFree[size_t(slot)] = true;
    count = 1;
    for (uint32_t slot = 1; slot < n; ++slot) {
        // The count grows as each slot is visited, so on an early return every object placed so
        // far still lies inside the counted range.
        count = int32_t(slot) + 1;
        if (isFree[slot])
            continue;
        T* object = make();
        if (!object)
            return false;
        // The object goes into the array before Read, so a record that fails to read leaves the
        // object in its slot rather than unreferenced.
        array[slot] = object;
        if (!object->Read(file) || !fix(object, int32_t(slot)))
            return false;
    }
    count = int32_t(n);
    return true;
}

} // namespace

// The field order here is the order Read consumes: four free lists, four arrays, the two one-byte
// ids, the rectangle, the point, then the grid.
void CollisionLayer::Write(Core::File& file) const
{
    PutSlots(file, freeDynamicObjectSlots);
    PutSlots(file, freeStaticCircleSlots);
    PutSlots(file, freeStaticLineSegmentSlots);
    PutSlots(file, freeTileMapSlots);
    PutArray(file, dynamicObjectArray, dynamicObjectCount);
    PutArray(file, staticCircleArray, staticCircleCount);
    PutArray(file, staticLineSegmentArray, staticLineSegmentCount);
    PutArray(file, tileMapArray, tileMapCount);
    PutU8(file, layerIdCounter);
    PutU8(file, id);
    layerRectangle.Write(file);
    PutPoint(file, layerPoint);
    grid.Write(file);
}

bool CollisionLayer::Read(Core::File& file)
{
    // The free lists come first because GetArray needs them to know which slots have no record in
    // the file.
    if (!GetSlots(file, freeDynamicObjectSlots) || !GetSlots(file, freeStaticCircleSlots) ||
        !GetSlots(file, freeStaticLineSegmentSlots) || !GetSlots(file, freeTileMapSlots))
        return false;

    // Objects read get the slot they sit in, whatever their record says, so
    // that ids made later and the ids in results name the same object.
    if (!GetArray(file, dynamicObjectArray, dynamicObjectCount, freeDynamicObjectSlots,
                  kMaxDynamicObjectSlot, [] { return DynamicObjectBase::CreateForRead(); },
                  [](DynamicObjectBase* o, int32_t slot) {
                      // The kind check rejects a record that the factory filled as some other kind
                      // of object.
                      o->index = slot;
                      return o->kind == KIND_DYNAMIC_OBJECT;
                  }))
        return false;
    if (!GetArray(file, staticCircleArray, staticCircleCount, freeStaticCircleSlots,
                  kMaxStaticCircleSlot, [] { return new StaticCollisionCircle(); },
                  [](StaticCollisionCircle* c, int32_t slot) {
                      c->SetId(uint32_t(slot));
                      return true;
                  }))
        return false;
    if (!GetArray(file, staticLineSegmentArray, staticLineSegmentCount, freeStaticLineSegmentSlots,
                  kMaxStaticLineSegmentSlot, [] { return new StaticCollisionLineSegment(); },
                  [](StaticCollisionLineSegment* s, int32_t slot) {
                      s->SetId(uint32_t(slot));
                      return true;
                  }))
        return false;
    if (!GetArray(file, tileMapArray, tileMapCount, freeTileMapSlots, kMaxTileMapSlot,
                  [] { return new TileMap(); },
                  [](TileMap* m, int32_t slot) {
                      m->SetIndex(slot);
                      return true;
                  }))
        return false;

    // The counter is read into a local and only stored once the rest of the header has read.
    uint8_t counter = 0;
    if (!GetU8(file, counter) || !GetU8(file, id) || !layerRectangle.Read(file) ||
        !GetPoint(file, layerPoint))
        return false;
    layerIdCounter = counter;
    // The grid is read last and decides the overall result.
    return grid.Read(file);
}

} // namespace Collision2D
