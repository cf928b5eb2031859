/*
 * Implements the uniform grid behind a collision layer. Init sizes a column-major cell array, and
 * WorldToCell with Clamp maps world points to cells. Static circles and segments are listed per
 * cell without repeats. Dynamic objects are appended per cell, and each cell that receives one is
 * recorded in dynamicCells, so a full clear touches only those cells. Write stores a header and
 * then each cell's lists and four edges. Read checks the header before building anything, and
 * keeps the edges it read only when they differ from the computed ones.
 */
#include "collision/Collision_CollisionGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "collision/Collision_FileIO.h"
#include "collision/Collision_Utilities.h"
#include "core/Core_File.h"

namespace Collision2D {

namespace {

// Cap on rows times columns: 1 << 22 is 4,194,304 cells. Init falls back to a 1 x 1 grid above it,
// and Read rejects the file.
constexpr uint32_t kMaxCells = 1u << 22;

bool SamePoints(const Math::LineSegment2D& a, const Math::LineSegment2D& b)
{
    // Copying into arrays and comparing bytes makes 0.0 and -0.0 differ and lets two identical
    // NaNs match, neither of which == would do.
    const float pa[4] = {a.A.x, a.A.y, a.B.x, a.B.y}, pb[4] = {b.A.x, b.A.y, b.B.x, b.B.y};
    return std::memcmp(pa, pb, sizeof pa) == 0;
}

// Bit for bit, so a grid read and written again gives the same bytes.
bool SameEdges(const CellEdges& a, const CellEdges& b)
{
    return SamePoints(a.topEdge, b.topEdge) && SamePoints(a.leftEdge, b.leftEdge) &&
           SamePoints(a.rightEdge, b.rightEdge) && SamePoints(a.bottomEdge, b.bottomEdge);
}

} // namespace

void CollisionGrid::Init(const Math::Point2D& o, int32_t w, int32_t h, int32_t r, int32_t c,
                         int32_t size)
{
    FreeCells();
    if (r < 1) r = 1;
    if (c < 1) c = 1;
    if (size < 1) size = 1;
    // The product is taken in 64 bits so it cannot overflow; e.g. 4096 rows by 2048 columns is
    // 8,388,608, above the cap, so the grid becomes 1 x 1.
    if (uint64_t(r) * uint64_t(c) > kMaxCells) {
        r = 1;
        c = 1;
    }
    origin = o;
    width = w;
    height = h;
    rows = r;
    columns = c;
    cellSize = float(size);
    // FreeCells has emptied readEdges, so Edges computes every edge from the new cell size.
    cells.resize(size_t(c) * size_t(r));
}

void CollisionGrid::FreeCells()
{
    // Swapping with an empty vector releases the memory as well as the elements, which clear alone
    // would not.
    std::vector<GridCell>().swap(cells);
    dynamicCells.clear();
    std::vector<CellEdges>().swap(readEdges);
}

CellEdges CollisionGrid::Edges(int32_t column, int32_t row) const
{
    // Same column-major index as cells; no clamping, so the column and row must already lie in the
    // grid.
    if (!readEdges.empty())
        return readEdges[size_t(column) * size_t(rows) + size_t(row)];
    return CellEdges(column, row, cellSize);
}

void CollisionGrid::WorldToCell(float x, float y, int32_t& column, int32_t& row) const
{
    // E.g. with origin (0, 0) and cell size 100, x = 230 gives 2.3 and so column 2. A point past
    // the last column is clamped to it.
    column = TruncToInt((x - origin.x) / cellSize);
    row = TruncToInt((y - origin.y) / cellSize);
    Clamp(column, row);
}

void CollisionGrid::ClearAllDynamicObjects()
{
    // Every cell outside the list is empty already.
    for (int32_t index : dynamicCells)
        cells[size_t(index)].dynamicObjects.Clear();
    dynamicCells.clear();
}

void CollisionGrid::AddDynamicObject(int32_t column, int32_t row, int32_t slot)
{
    GridCell& cell = Cell(column, row);
    // Only the first object in an empty cell records the index. A cell emptied by
    // ClearDynamicObjects and filled again is recorded twice, which DynamicCells later removes.
    if (cell.dynamicObjects.Count() == 0)
        dynamicCells.push_back(int32_t(size_t(column) * size_t(rows) + size_t(row)));
    cell.dynamicObjects.Append(slot);
}

const std::vector<int32_t>& CollisionGrid::DynamicCells()
{
    // Sorting then removing adjacent repeats turns e.g. [7, 3, 7] into [3, 7].
    std::sort(dynamicCells.begin(), dynamicCells.end());
    dynamicCells.erase(std::unique(dynamicCells.begin(), dynamicCells.end()), dynamicCells.end());
    return dynamicCells;
}

void CollisionGrid::Clamp(int32_t& column, int32_t& row) const
{
    if (column >= columns) column = columns - 1;
    if (row >= rows) row = rows - 1;
    if (column < 0) column = 0;
    if (row < 0) row = 0;
}

void CollisionGrid::AddStatic(int32_t column, int32_t row, SlotList GridCell::*list, int32_t slot)
{
    // A grid with no cells, before Init or after FreeCells, takes nothing.
    if (cells.empty())
        return;
    Clamp(column, row);
    SlotList& slots = Cell(column, row).*list;
    // The check makes repeated inserts of one shape into one cell harmless, e.g. when several rim
    // samples of a circle land in the same cell.
    if (!slots.Contains(slot))
        slots.Append(slot);
}

void CollisionGrid::AddStaticCircle(int32_t column, int32_t row, int32_t slot)
{
    AddStatic(column, row, &GridCell::staticCircles, slot);
}

void CollisionGrid::AddStaticLineSegment(int32_t column, int32_t row, int32_t slot)
{
    AddStatic(column, row, &GridCell::staticLineSegments, slot);
}

void CollisionGrid::Write(Core::File& file) const
{
    // Layout: origin, width, height, rows and columns as u32, cell size as f32, then each cell in
    // column-major order with its lists and its top, left, right and bottom edges. Read expects
    // exactly this order.
    FileIO::PutPoint(file, origin);
    FileIO::PutU32(file, uint32_t(width));
    FileIO::PutU32(file, uint32_t(height));
    FileIO::PutU32(file, uint32_t(rows));
    FileIO::PutU32(file, uint32_t(columns));
    FileIO::PutF32(file, cellSize);
    for (int32_t c = 0; c < columns; ++c)
        for (int32_t r = 0; r < rows; ++r) {
            Cell(c, r).WriteLists(file);
            // Edges returns the read edges when they are kept, else the computed ones, so every
            // cell's edges are always written.
            const CellEdges edges = Edges(c, r);
            FileIO::PutSegment(file, edges.topEdge);
            FileIO::PutSegment(file, edges.leftEdge);
            FileIO::PutSegment(file, edges.rightEdge);
            FileIO::PutSegment(file, edges.bottomEdge);
        }
}

bool CollisionGrid::Read(Core::File& file)
{
    Math::Point2D o;
    float size = 0;
    uint32_t w = 0, h = 0, r = 0, c = 0;
    if (!FileIO::GetPoint(file, o) || !FileIO::GetU32(file, w) ||
        !FileIO::GetU32(file, h) || !FileIO::GetU32(file, r) || !FileIO::GetU32(file, c) ||
        !FileIO::GetF32(file, size))
        return false;
    // !(size > 0) also rejects NaN, and isfinite rejects infinities. A 0 rows or 0 columns header
    // fails here before any allocation.
    if (r < 1 || c < 1 || uint64_t(r) * uint64_t(c) > kMaxCells || !(size > 0.0f) ||
        !std::isfinite(size) || !std::isfinite(o.x) || !std::isfinite(o.y))
        return false;
    // Cells are built only when the file can hold them all.
    if (uint64_t(r) * uint64_t(c) > file.GetRemaining() / GridCell::kMinFileBytes)
        return false;
    // The cells are read into locals, so a failure partway leaves the grid as it was.
    std::vector<GridCell> read(size_t(r) * size_t(c));
    std::vector<CellEdges> edges(read.size());
    bool computed = true;
    for (size_t i = 0; i < read.size(); ++i) {
        CellEdges& e = edges[i];
        if (!read[i].ReadLists(file) || !FileIO::GetSegment(file, e.topEdge) ||
            !FileIO::GetSegment(file, e.leftEdge) || !FileIO::GetSegment(file, e.rightEdge) ||
            !FileIO::GetSegment(file, e.bottomEdge))
            return false;
        // With column-major order, i / r is the column and i % r the row; e.g. with r = 4, i = 9
        // is column 2, row 1.
        if (computed && !SameEdges(e, CellEdges(int32_t(i / r), int32_t(i % r), size)))
            computed = false;
    }
    origin = o;
    width = int32_t(w);
    height = int32_t(h);
    rows = int32_t(r);
    columns = int32_t(c);
    cellSize = size;
    cells.swap(read);
    // When every edge matched the computed one, nothing is stored, and Edges recomputes the same
    // bits on the next Write.
    if (computed)
        std::vector<CellEdges>().swap(readEdges);
    else
        readEdges.swap(edges);
    // Rebuilt from the cells themselves, so the list is ascending and without repeats.
    dynamicCells.clear();
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].dynamicObjects.Count() > 0)
            dynamicCells.push_back(int32_t(i));
    return true;
}

} // namespace Collision2D
