#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "math/Math_LineSegment2D.h"

namespace Core {
class File;
}

namespace Collision2D {

// A list of layer slots whose capacity grows by 10 entries and never shrinks.
// An empty list that never held a slot is one null pointer: most cells of a
// large grid stay that way.
class SlotList {
public:
    SlotList() {}
    SlotList(const SlotList& other);
    SlotList(SlotList&&) noexcept = default;
    SlotList& operator=(const SlotList& other);
    SlotList& operator=(SlotList&&) noexcept = default;

    int32_t Capacity() const { return block ? block[kCapacity] : 0; }
    int32_t Count() const { return block ? block[kCount] : 0; }
    int32_t operator[](int32_t i) const { return block[kHeader + size_t(i)]; }

    void Append(int32_t slot);
    bool Contains(int32_t slot) const;
    void Clear()
    {
        if (block)
            block[kCount] = 0;
    }
    void Free() { block.reset(); }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

private:
    // The block holds the capacity, the count and the room allocated, then
    // the slots. Only the listed slots are allocated: a capacity read from a
    // file is a number, never an allocation a damaged file could make huge.
    enum : size_t { kCapacity, kCount, kRoom, kHeader };
    void Make(int32_t capacity, int32_t count, int32_t room);

    std::unique_ptr<int32_t[]> block;
};

// The four edges of a cell in grid-local coordinates.
struct CellEdges {
    // Edges of cell (column, row) for cells of side s.
    CellEdges(int32_t column, int32_t row, float s);
    CellEdges() {}

    Math::LineSegment2D topEdge;
    Math::LineSegment2D leftEdge;
    Math::LineSegment2D rightEdge;
    Math::LineSegment2D bottomEdge;
};

// One cell of a collision grid: the slots of the objects that reach it. Its
// edges follow from its place and the cell size (the grid gives them).
class GridCell {
public:
    GridCell() {}
    void FreeLists();

    // The lists only; the grid writes and reads the edges.
    void WriteLists(Core::File& file) const;
    bool ReadLists(Core::File& file);

    // Three empty slot lists and four edges.
    static constexpr uint32_t kMinFileBytes = 3 * 8 + 4 * 16;

    SlotList dynamicObjects;
    SlotList staticCircles;
    SlotList staticLineSegments;
};

} // namespace Collision2D
