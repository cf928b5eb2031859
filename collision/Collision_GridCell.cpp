/*
 * Implements the grid cell's slot lists and edge geometry. A SlotList keeps capacity, count and
 * allocated room in a three-int header followed by the slots, all in one block that stays null
 * until the first Append. Write emits capacity, count and slots. Read checks that header against
 * kMaxCount and the bytes left before allocating anything. GridCell forwards to its three lists in
 * a fixed order that WriteLists and ReadLists must share.
 */
#include "collision/Collision_GridCell.h"

#include <algorithm>
#include <vector>

#include "collision/Collision_FileIO.h"
#include "core/Core_File.h"

namespace Collision2D {

// block starts null here, so the assignment sees a fresh, empty list.
SlotList::SlotList(const SlotList& other)
{
    *this = other;
}

SlotList& SlotList::operator=(const SlotList& other)
{
    if (this == &other)
        return *this;
    if (!other.block) {
        block.reset();
        return *this;
    }
    const int32_t count = other.Count();
    // The copy allocates room for exactly count slots but keeps the source capacity, so the next
    // Append reallocates.
    Make(other.Capacity(), count, count);
    std::copy(other.block.get() + kHeader, other.block.get() + kHeader + count, block.get() + kHeader);
    return *this;
}

void SlotList::Make(int32_t capacity, int32_t count, int32_t room)
{
    block.reset(new int32_t[kHeader + size_t(room)]);
    block[kCapacity] = capacity;
    block[kCount] = count;
    block[kRoom] = room;
}

void SlotList::Append(int32_t slot)
{
    const int32_t count = Count();
    // count was taken before this and is 0 for a null block.
    if (!block)
        Make(0, 0, 4);
    // Capacity is bookkeeping only: it grows by 10 each time count reaches it, e.g. 0 to 10 on the
    // first append and 10 to 20 on the eleventh.
    if (count >= block[kCapacity])
        block[kCapacity] += 10;
    // Room grows separately by doubling, at least 4: a new list holds 4 slots, then 8, 16 and so
    // on, with the slots moved to each new block.
    if (count == block[kRoom]) {
        std::unique_ptr<int32_t[]> old(std::move(block));
        Make(old[kCapacity], count, std::max(4, 2 * count));
        std::copy(old.get() + kHeader, old.get() + kHeader + count, block.get() + kHeader);
    }
    block[kHeader + size_t(count)] = slot;
    block[kCount] = count + 1;
}

bool SlotList::Contains(int32_t slot) const
{
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i)
        if (block[kHeader + size_t(i)] == slot)
            return true;
    return false;
}

void SlotList::Write(Core::File& file) const
{
    const int32_t count = Count();
    // An empty list writes 8 bytes, the per-list share of GridCell::kMinFileBytes.
    FileIO::PutU32(file, uint32_t(Capacity()));
    FileIO::PutU32(file, uint32_t(count));
    for (int32_t i = 0; i < count; ++i)
        FileIO::PutU32(file, uint32_t(block[kHeader + size_t(i)]));
}

bool SlotList::Read(Core::File& file)
{
    uint32_t cap = 0, n = 0;
    if (!FileIO::GetU32(file, cap) || !FileIO::GetU32(file, n))
        return false;
    // Checked before allocating: n may not exceed cap, and the file must still hold 4 bytes per
    // slot.
    if (cap > FileIO::kMaxCount || n > cap || uint64_t(n) * 4 > file.GetRemaining())
        return false;
    // Slots go to a temporary first, so a short read leaves the existing list untouched.
    std::vector<int32_t> read(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t v = 0;
        if (!FileIO::GetU32(file, v))
            return false;
        read[i] = int32_t(v);
    }
    // A list that never held a slot stays without a block.
    if (cap == 0) {
        block.reset();
        return true;
    }
    Make(int32_t(cap), int32_t(n), int32_t(n));
    std::copy(read.begin(), read.end(), block.get() + kHeader);
    return true;
}

CellEdges::CellEdges(int32_t column, int32_t row, float s)
{
    // E.g. column 2, row 1, s 10 gives x from 20 to 30 and y from 10 to 20; the top edge then runs
    // from (20, 20) to (30, 20).
    const float x0 = float(column) * s, x1 = float(column + 1) * s;
    const float y0 = float(row) * s, y1 = float(row + 1) * s;
    topEdge = Math::LineSegment2D(Math::Point2D(x0, y1), Math::Point2D(x1, y1));
    leftEdge = Math::LineSegment2D(Math::Point2D(x0, y0), Math::Point2D(x0, y1));
    rightEdge = Math::LineSegment2D(Math::Point2D(x1, y1), Math::Point2D(x1, y0));
    bottomEdge = Math::LineSegment2D(Math::Point2D(x1, y0), Math::Point2D(x0, y0));
}

void GridCell::FreeLists()
{
    dynamicObjects.Free();
    staticCircles.Free();
    staticLineSegments.Free();
}

void GridCell::WriteLists(Core::File& file) const
{
    dynamicObjects.Write(file);
    staticCircles.Write(file);
    staticLineSegments.Write(file);
}

bool GridCell::ReadLists(Core::File& file)
{
    // Short-circuits: after a failure the later lists are not read, while the earlier ones already
    // hold the file's values.
    return dynamicObjects.Read(file) && staticCircles.Read(file) && staticLineSegments.Read(file);
}

} // namespace Collision2D
