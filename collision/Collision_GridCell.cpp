#include "collision/Collision_GridCell.h"

#include "collision/Collision_FileIO.h"
#include "core/Core_File.h"

namespace Collision2D {

void SlotList::Append(int32_t slot)
{
    if (Count() >= capacity)
        capacity += 10;
    items.push_back(slot);
}

bool SlotList::Contains(int32_t slot) const
{
    for (int32_t s : items)
        if (s == slot)
            return true;
    return false;
}

void SlotList::Free()
{
    std::vector<int32_t>().swap(items);
    capacity = 0;
}

void SlotList::Write(Core::File& file) const
{
    FileIO::PutU32(file, uint32_t(capacity));
    FileIO::PutU32(file, uint32_t(items.size()));
    for (int32_t s : items)
        FileIO::PutU32(file, uint32_t(s));
}

bool SlotList::Read(Core::File& file)
{
    uint32_t cap = 0, n = 0;
    if (!FileIO::GetU32(file, cap) || !FileIO::GetU32(file, n))
        return false;
    if (cap > FileIO::kMaxCount || n > cap || uint64_t(n) * 4 > file.GetRemaining())
        return false;
    std::vector<int32_t> read(n, 0);
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t v = 0;
        if (!FileIO::GetU32(file, v))
            return false;
        read[i] = int32_t(v);
    }
    items.swap(read);
    capacity = int32_t(cap);
    return true;
}

void GridCell::SetEdges(int32_t column, int32_t row, float s)
{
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

void GridCell::Write(Core::File& file) const
{
    dynamicObjects.Write(file);
    staticCircles.Write(file);
    staticLineSegments.Write(file);
    FileIO::PutSegment(file, topEdge);
    FileIO::PutSegment(file, leftEdge);
    FileIO::PutSegment(file, rightEdge);
    FileIO::PutSegment(file, bottomEdge);
}

bool GridCell::Read(Core::File& file)
{
    return dynamicObjects.Read(file) && staticCircles.Read(file) &&
           staticLineSegments.Read(file) && FileIO::GetSegment(file, topEdge) &&
           FileIO::GetSegment(file, leftEdge) && FileIO::GetSegment(file, rightEdge) &&
           FileIO::GetSegment(file, bottomEdge);
}

} // namespace Collision2D
