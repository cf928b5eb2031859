#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "math/Math_LineSegment2D.h"

namespace Core {
class File;
}

namespace Collision2D {

// A list of layer slots whose capacity grows by 10 entries and never shrinks.
class SlotList {
public:
    int32_t Capacity() const { return capacity; }
    int32_t Count() const { return int32_t(items.size()); }
    int32_t operator[](int32_t i) const { return items[size_t(i)]; }

    void Append(int32_t slot);
    bool Contains(int32_t slot) const;
    void Clear() { items.clear(); }
    void Free();

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

private:
    // Only the listed slots are stored: a capacity read from a file is a
    // number, never an allocation a damaged file could make huge.
    std::vector<int32_t> items;
    int32_t capacity = 0;
};

// One cell of a collision grid: the slots of the objects that reach it and
// its four edges in grid-local coordinates.
class GridCell {
public:
    GridCell() {}
    // Edges of cell (column, row) for cells of side s.
    void SetEdges(int32_t column, int32_t row, float s);
    void FreeLists();

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    // Three empty slot lists and four edges.
    static constexpr uint32_t kMinFileBytes = 3 * 8 + 4 * 16;

    SlotList dynamicObjects;
    SlotList staticCircles;
    SlotList staticLineSegments;
    Math::LineSegment2D topEdge;
    Math::LineSegment2D leftEdge;
    Math::LineSegment2D rightEdge;
    Math::LineSegment2D bottomEdge;
};

} // namespace Collision2D
