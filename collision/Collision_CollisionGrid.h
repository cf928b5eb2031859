#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_GridCell.h"
#include "math/Math_Point2D.h"

namespace Core {
class File;
}

namespace Collision2D {

// Uniform grid of square cells: the broad phase of a collision layer. It
// stores layer slots only; cells[column][row], column 0 left, row 0 bottom.
class CollisionGrid {
public:
    CollisionGrid() {}

    // Rows and columns below 1 become 1 and a cell size below 1 becomes 1, so
    // every point maps to a real cell.
    void Init(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows,
              int32_t columns, int32_t cellSize);
    void FreeCells();
    bool HasCells() const { return !cells.empty(); }

    // The cell of a world point, clamped into the grid.
    void WorldToCell(float x, float y, int32_t& column, int32_t& row) const;

    GridCell& Cell(int32_t column, int32_t row) { return cells[size_t(column) * size_t(rows) + size_t(row)]; }
    const GridCell& Cell(int32_t column, int32_t row) const { return cells[size_t(column) * size_t(rows) + size_t(row)]; }

    void ClearDynamicObjects(int32_t column, int32_t row) { Cell(column, row).dynamicObjects.Clear(); }
    void ClearStaticCircles(int32_t column, int32_t row) { Cell(column, row).staticCircles.Clear(); }
    void ClearStaticLineSegments(int32_t column, int32_t row) { Cell(column, row).staticLineSegments.Clear(); }
    void ClearAllDynamicObjects();

    // No clamping and no duplicate check: the layer passes WorldToCell cells.
    void AddDynamicObject(int32_t column, int32_t row, int32_t slot);
    // Indices into the cells (column * rows + row), ascending, of every cell
    // that may list dynamic objects: a pass walks these instead of the grid.
    const std::vector<int32_t>& DynamicCells();
    const GridCell& CellAt(int32_t index) const { return cells[size_t(index)]; }
    // The cell's edges in grid-local coordinates: those a file gave, else
    // the ones its place and the cell size make.
    CellEdges Edges(int32_t column, int32_t row) const;
    // Clamped into the grid; a slot already listed in the cell is not added again.
    void AddStaticCircle(int32_t column, int32_t row, int32_t slot);
    void AddStaticLineSegment(int32_t column, int32_t row, int32_t slot);

    void Write(Core::File& file) const;
    // Rejects sizes that give no cells or more than the file can justify.
    bool Read(Core::File& file);

    const Math::Point2D& GetOrigin() const { return origin; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetRows() const { return rows; }
    int32_t GetColumns() const { return columns; }
    float GetCellSize() const { return cellSize; }

private:
    void Clamp(int32_t& column, int32_t& row) const;
    void AddStatic(int32_t column, int32_t row, SlotList GridCell::*list, int32_t slot);

    Math::Point2D origin;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 0;
    int32_t columns = 0;
    float cellSize = 0.0f;
    std::vector<GridCell> cells; // column-major
    // Cells given a dynamic object since the last full clear, unsorted and
    // possibly repeated until DynamicCells tidies them. A large grid with few
    // objects then costs per object, not per cell.
    std::vector<int32_t> dynamicCells;
    // Every cell's edges as read, column-major, kept only when a file gave
    // edges other than the computed ones; empty otherwise.
    std::vector<CellEdges> readEdges;
};

} // namespace Collision2D
