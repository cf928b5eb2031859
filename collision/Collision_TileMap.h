#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_QuillRect.h"
#include "collision/Collision_Records.h"
#include "collision/Collision_Tile.h"
#include "math/Math_Point2D.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

class DynamicObjectBase;

// Most rows or columns a tile map may have; a file claiming more is damaged.
constexpr int32_t kMaxTileMapSide = 1 << 16;

// Sides of a moving object that touch a cell (y up).
enum CollisionSide : int32_t {
    SIDE_NONE = 0,
    SIDE_RIGHT = 1,
    SIDE_LEFT = 2,
    SIDE_TOP = 3,
    SIDE_TOP_RIGHT = 4,
    SIDE_TOP_LEFT = 5,
    SIDE_BOTTOM = 6,
    SIDE_BOTTOM_RIGHT = 7,
    SIDE_BOTTOM_LEFT = 8
};

// Neighbour directions of the cell queries.
enum CellDirection : int32_t {
    CELL_UP = 1,
    CELL_DOWN = 2,
    CELL_LEFT = 3,
    CELL_RIGHT = 4,
    CELL_UP_RIGHT = 5,
    CELL_DOWN_RIGHT = 6,
    CELL_UP_LEFT = 7,
    CELL_DOWN_LEFT = 8
};

// A grid of square cells over a rectangle of the world; used cells show a
// tile whose current frame gives the cell's collision id. Cell (c, r) covers
// position + (c, r) * dimension to position + (c + 1, r + 1) * dimension.
class TileMap : public MainCollisionObject {
public:
    TileMap();
    // Copies take the geometry but no tile frames and no cell contents.
    TileMap(const TileMap& other);
    TileMap& operator=(const TileMap& other);
    ~TileMap();
    TileMap* Clone() const { return new TileMap(*this); }
    // A userdata with the metatable "CollisionTileMap" (script interface).
    void PushToScript(lua_State* state);

    static void ResetIndexCounter() { nextTileMapIndex = 1; }
    static int32_t GetNextIndex() { return nextTileMapIndex; }

    void SetPosition(const Math::Point2D& p);
    void SetPositionDirect(float x, float y) { position = Math::Point2D(x, y); }
    Math::Point2D GetPosition() const { return position; }
    void SetCenter(const Math::Point2D& c);
    Math::Point2D GetCenter() const { return center; }
    void SetZCollision(uint8_t z) { zCollision = z; }
    uint8_t GetZCollision() const { return zCollision; }
    // The id that names this map in layer `layer`.
    CollisionId CollisionIdIn(uint8_t layer) const
    {
        return EncodeCollisionId(kTileMapBase + uint32_t(index), layer, zCollision);
    }
    void SetBoundingRectangle(float top, float left, float right, float bottom);
    QuillRect GetBoundingRectangle() const { return boundingRectangle; }
    QuillRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    void SetCurrentBoundingRectangle(const QuillRect& r) { currentBoundingRectangle = r; }
    int32_t GetIndex() const { return index; }
    // The layer gives a map its slot as index, so that result ids and the
    // ids the engine hands out agree.
    void SetIndex(int32_t value) { index = value; }

    int32_t GetDimension() const { return dimension; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetNumberOfRows() const { return numberOfRows; }
    int32_t GetNumberOfColumns() const { return numberOfColumns; }
    int32_t GetNumberOfTiles() const { return numberOfTiles; }
    Tile* GetTile(int32_t i) { return (i >= 0 && i < numberOfTiles) ? &tiles[size_t(i)] : nullptr; }

    bool IsValidCell(int32_t column, int32_t row) const;
    // Null for a column and row outside the map.
    Cell* GetCell(int32_t column, int32_t row)
    {
        return IsValidCell(column, row) ? &cells[size_t(column)][size_t(row)] : nullptr;
    }
    bool GetCellUsed(int32_t column, int32_t row) const;
    void SetCellUsed(int32_t column, int32_t row, bool used);

    // Tile animations, then the world rectangle.
    void Update(float dt);

    // Fills the map from a tile-map text file; false (map unchanged) when the
    // file cannot be opened or breaks the layout.
    bool ReadInformation(const std::string& path);

    // Tests one dynamic object and records a TMAP_C on a hit.
    void TestDynamicObject(DynamicObjectBase* object, uint8_t layerId);
    bool TestWithBoundingRectangle(DynamicObjectBase* object);
    void AddStaticEntries(DynamicObjectBase* object, int32_t side, bool& hit);
    bool TestWithSubSteps(DynamicObjectBase* object, float step);
    bool TestWithHotSpots(DynamicObjectBase* object);
    void AddStaticHotSpotEntry(DynamicObjectBase* object, int32_t hotSpotIndex, bool& hit);

    void GetCollidedCellsIDWithBoundingRectangle(DynamicObjectBase* object, int32_t direction,
                                                 std::vector<uint8_t>& out);
    uint8_t GetCollidedCellId(const Math::Point2D& p, int32_t direction);
    void GetCollidedCellsIDWithHotSpots(DynamicObjectBase* object, int32_t direction,
                                        std::vector<uint8_t>& out);

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

private:
    void BuildEmptyContent();
    void FreeContent();
    int32_t ColumnOf(float x) const;
    int32_t RowOf(float y) const;
    int32_t ClampedColumnOf(float x) const;
    int32_t ClampedRowOf(float y) const;
    TMAP_C& CurrentRecord(DynamicObjectBase* object);
    void AddNewEntry(TMAP_C& record, int32_t column, int32_t row, int32_t side,
                     const Math::Point2D& position, const Math::Vector2D& normal, float zAngle,
                     int32_t hotSpotIndex, bool& hit);

    std::vector<Tile> tiles;
    QuillRect currentBoundingRectangle;
    int32_t index;
    QuillRect boundingRectangle;
    Math::Point2D position;
    Math::Point2D center;
    uint8_t zCollision;
    int32_t dimension;
    int32_t width;
    int32_t height;
    int32_t numberOfRows;
    int32_t numberOfColumns;
    int32_t numberOfTiles;
    std::vector<std::vector<Cell>> cells; // [column][row]

    static int32_t nextTileMapIndex;

    friend class TileMapFileReader;
};

} // namespace Collision2D
