#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

// Collision id of a cell without a tile.
constexpr uint8_t NO_TILE_ID = 255;

// A short frame animation; every frame has an image index, a duration and a
// one-byte collision id.
class Tile {
public:
    Tile() {}
    Tile(const Tile&) = default;
    Tile(Tile&&) = default;
    Tile& operator=(const Tile&) = default;
    Tile& operator=(Tile&&) = default;
    ~Tile();

    // A userdata with the metatable "Tile" (script interface).
    void PushToScript(lua_State* state);

    // Takes `count` elements of each list (count is clamped to the shortest
    // list) and starts the animation at frame 0.
    void SetFrames(int32_t count, const std::vector<int32_t>& images,
                   const std::vector<float>& durationList, const std::vector<uint8_t>& ids);

    // The current frame's image index and id; 0 and NO_TILE_ID for a tile
    // without frames.
    int32_t CurrentImage() const;
    uint8_t CurrentId() const;

    // Advances at most one frame per call; the time beyond a frame is dropped.
    void Update(float dt);

    int32_t GetNumberOfFrames() const { return numberOfFrames; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    std::vector<int32_t> imageIndices;
    std::vector<float> durations;
    std::vector<uint8_t> collisionIds;
    int32_t numberOfFrames = 0;
    int32_t currentFrame = 0;
    float elapsedTime = 0.0f;
    bool isActivated = false;
};

// One cell of a tile map: the tile it shows, if any, and whether it takes
// part in collision.
class Cell {
public:
    Cell() {}
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    ~Cell();

    // A userdata with the metatable "Cell" (script interface).
    void PushToScript(lua_State* state);
    uint8_t Id() const { return MyTile ? MyTile->CurrentId() : NO_TILE_ID; }
    int32_t MyImage() const { return MyTile ? MyTile->CurrentImage() : 0; }

    void Write(Core::File& file) const;
    // Links the cell to tiles[myTileIndex]; an index that names no tile gives no tile.
    bool Read(Core::File& file, std::vector<Tile>& tiles);

    Tile* MyTile = nullptr; // points into the map's tiles, not owned
    bool isUsed = false;
    int32_t myTileIndex = -1;
};

} // namespace Collision2D
