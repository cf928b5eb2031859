/*
 * Implements a tile map's geometry, cell access, per-frame update and file form. The map owns its
 * tiles and a column-major grid of cells whose MyTile pointers point into the tiles vector. For
 * that reason the grid is built only after the tiles are in place, and copies rebuild empty
 * content instead of copying those pointers. A static counter numbers the maps: it advances on
 * each construction and copy, is saved with every map, and is restored by Read.
 */
#include "collision/Collision_TileMap.h"

#include <cmath>

#include "collision/Collision_FileIO.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

// Shared by every map, so a map's index depends on the order of construction and of Read calls.
int32_t TileMap::nextTileMapIndex = 1;

TileMap::TileMap()
    : index(nextTileMapIndex++), zCollision(0), dimension(0), width(0), height(0),
      numberOfRows(0), numberOfColumns(0), numberOfTiles(0)
{
    kind = KIND_TILE_MAP;
}

// The copy gets a new index and empty tiles and cells. Copying the cells would leave their tile
// pointers naming the other map's tiles.
TileMap::TileMap(const TileMap& other)
    : MainCollisionObject(other), index(nextTileMapIndex++),
      boundingRectangle(other.boundingRectangle), position(other.position),
      center(other.center), zCollision(other.zCollision), dimension(other.dimension),
      width(other.width), height(other.height), numberOfRows(other.numberOfRows),
      numberOfColumns(other.numberOfColumns), numberOfTiles(other.numberOfTiles)
{
    BuildEmptyContent();
}

TileMap& TileMap::operator=(const TileMap& other)
{
    if (this != &other) {
        MainCollisionObject::operator=(other);
        FreeContent();
        dimension = other.dimension;
        width = other.width;
        height = other.height;
        numberOfRows = other.numberOfRows;
        numberOfColumns = other.numberOfColumns;
        numberOfTiles = other.numberOfTiles;
        zCollision = other.zCollision;
        boundingRectangle = other.boundingRectangle;
        position = other.position;
        center = other.center;
        BuildEmptyContent();
    }
    return *this;
}

TileMap::~TileMap()
{
    Core::ScriptObjectRegistry::Forget(this);
    FreeContent();
}

void TileMap::BuildEmptyContent()
{
    tiles.assign(size_t(numberOfTiles > 0 ? numberOfTiles : 0), Tile());
    cells.assign(size_t(numberOfColumns > 0 ? numberOfColumns : 0),
                 std::vector<Cell>(size_t(numberOfRows > 0 ? numberOfRows : 0)));
}

void TileMap::FreeContent()
{
    std::vector<std::vector<Cell>>().swap(cells);
    std::vector<Tile>().swap(tiles);
}

void TileMap::SetPosition(const Math::Point2D& p)
{
    // The given point is where the center lands: with center (5, 5), p = (20, 20) gives position
    // (15, 15).
    position = p - center;
}

void TileMap::SetCenter(const Math::Point2D& c)
{
    // Keeps the world point at the old center fixed: position (10, 10), center (0, 0) and c = (5,
    // 5) give position (5, 5), and 5 + 5 is still 10.
    position = position + center - c;
    center = c;
}

void TileMap::SetBoundingRectangle(float top, float left, float right, float bottom)
{
    boundingRectangle = QuillRect(top, left, right, bottom);
}

bool TileMap::IsValidCell(int32_t column, int32_t row) const
{
    return column >= 0 && column < numberOfColumns && row >= 0 && row < numberOfRows;
}

bool TileMap::GetCellUsed(int32_t column, int32_t row) const
{
    return IsValidCell(column, row) && cells[size_t(column)][size_t(row)].isUsed;
}

void TileMap::SetCellUsed(int32_t column, int32_t row, bool used)
{
    if (IsValidCell(column, row))
        cells[size_t(column)][size_t(row)].isUsed = used;
}

void TileMap::Update(float dt)
{
    for (Tile& t : tiles)
        t.Update(dt);
    currentBoundingRectangle.top = boundingRectangle.top + position.y;
    currentBoundingRectangle.bottom = boundingRectangle.bottom + position.y;
    currentBoundingRectangle.left = boundingRectangle.left + position.x;
    currentBoundingRectangle.right = boundingRectangle.right + position.x;
}

void TileMap::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    // The shared counter is written with each map, so after loading, the map read last decides its
    // value.
    PutI32(file, nextTileMapIndex);
    PutI32(file, index);
    boundingRectangle.Write(file);
    PutPoint(file, position);
    PutU8(file, zCollision);
    PutU32(file, uint32_t(dimension));
    PutU32(file, uint32_t(width));
    PutU32(file, uint32_t(height));
    PutU32(file, uint32_t(numberOfRows));
    PutU32(file, uint32_t(numberOfColumns));
    PutU32(file, uint32_t(numberOfTiles));
    for (const Tile& t : tiles)
        t.Write(file);
    for (const std::vector<Cell>& column : cells)
        for (const Cell& c : column)
            c.Write(file);
}

bool TileMap::Read(Core::File& file)
{
    int32_t counter = 0, idx = 0;
    QuillRect rect;
    Math::Point2D pos;
    uint8_t z = 0;
    int32_t dim = 0, w = 0, h = 0, rows = 0, cols = 0, ntiles = 0;
    if (!MainCollisionObject::Read(file) || !GetI32(file, counter) || !GetI32(file, idx) ||
        !rect.Read(file) || !GetPoint(file, pos) || !GetU8(file, z) ||
        !GetI32(file, dim) || !GetI32(file, w) || !GetI32(file, h) || !GetI32(file, rows) ||
        !GetI32(file, cols) || !GetI32(file, ntiles))
        return false;
    // A map without rows holds no cells yet still makes one list per column,
    // so the sides are bounded on their own as well.
    if (kind != KIND_TILE_MAP || rows < 0 || cols < 0 || rows > kMaxTileMapSide ||
        cols > kMaxTileMapSide || ntiles < 0 || dim < 0)
        return false;
    // Every tile takes at least 13 bytes and every cell 5: the counts must fit.
    const uint64_t minBytes = uint64_t(ntiles) * 13 + uint64_t(rows) * uint64_t(cols) * 5;
    // A tile with no frames still takes 13 bytes (count 4, frame 4, elapsed 4, active 1) and a
    // cell takes 5 (index 4, used 1). For example, 2 tiles and a 3 by 4 grid need at least 86
    // bytes, and counts beyond what is left are refused before anything is allocated.
    if (minBytes > file.GetRemaining())
        return false;
    std::vector<Tile> readTiles(static_cast<size_t>(ntiles));
    for (Tile& t : readTiles)
        if (!t.Read(file))
            return false;
    std::vector<std::vector<Cell>> readCells(static_cast<size_t>(cols), std::vector<Cell>(static_cast<size_t>(rows)));
    // The tiles must be in the member before the cells are read, because Cell::Read stores
    // pointers into the vector it is given. Swapping keeps the buffer, so those pointers stay
    // valid.
    tiles.swap(readTiles);
    for (std::vector<Cell>& column : readCells)
        for (Cell& c : column)
            if (!c.Read(file, tiles)) {
                // A failed cell leaves the map empty with zero counts, because the old tiles have
                // already been swapped out.
                FreeContent();
                numberOfRows = numberOfColumns = numberOfTiles = 0;
                return false;
            }
    cells.swap(readCells);
    nextTileMapIndex = counter;
    index = idx;
    boundingRectangle = rect;
    position = pos;
    // The center is not stored, so after a read the position is the grid's corner and the center
    // is back at the origin.
    center = Math::Point2D();
    zCollision = z;
    dimension = dim;
    width = w;
    height = h;
    numberOfRows = rows;
    numberOfColumns = cols;
    numberOfTiles = ntiles;
    return true;
}

int32_t TileMap::ColumnOf(float x) const
{
    // The conversion truncates toward zero: with position.x 100 and dimension 32, x = 165 gives
    // 2.03 and column 2, while x = 90 gives -0.31 and column 0.
    const float v = (x - position.x) / float(dimension);
    // Written so that NaN also fails the test. A zero dimension gives infinity or NaN, which
    // become +1e9 or -1e9 (NaN takes the negative branch) instead of going through an out-of-range
    // conversion.
    if (!(v > -1.0e9f && v < 1.0e9f))
        return v > 0 ? 1000000000 : -1000000000;
    return int32_t(v);
}

int32_t TileMap::RowOf(float y) const
{
    const float v = (y - position.y) / float(dimension);
    if (!(v > -1.0e9f && v < 1.0e9f))
        return v > 0 ? 1000000000 : -1000000000;
    return int32_t(v);
}

int32_t TileMap::ClampedColumnOf(float x) const
{
    int32_t c = ColumnOf(x);
    // On a map with no columns this gives -1, which the next check turns into 0.
    if (c >= numberOfColumns) c = numberOfColumns - 1;
    if (c < 0) c = 0;
    return c;
}

int32_t TileMap::ClampedRowOf(float y) const
{
    int32_t r = RowOf(y);
    if (r >= numberOfRows) r = numberOfRows - 1;
    if (r < 0) r = 0;
    return r;
}

} // namespace Collision2D
