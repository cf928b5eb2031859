/*
 * Implements the tile animation and the cell's file form. A Tile keeps three parallel per-frame
 * arrays plus the current frame and its elapsed time. Update steps through the frames, and the
 * Current accessors read the active one. A Cell stores only a tile index on file; Read turns that
 * index into a pointer into the tiles vector it is given, so that vector must not reallocate while
 * cells use it.
 */
#include "collision/Collision_Tile.h"

#include <algorithm>

#include "collision/Collision_FileIO.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

using namespace FileIO;

Tile::~Tile()
{
    Core::ScriptObjectRegistry::Forget(this);
}

Cell::~Cell()
{
    Core::ScriptObjectRegistry::Forget(this);
}

void Tile::SetFrames(int32_t count, const std::vector<int32_t>& images,
                     const std::vector<float>& durationList, const std::vector<uint8_t>& ids)
{
    // Example: count 5 with 3 images, 4 durations and 2 ids gives n = 2; a negative count gives 0.
    size_t n = count > 0 ? size_t(count) : 0;
    n = std::min(n, std::min(images.size(), std::min(durationList.size(), ids.size())));
    imageIndices.assign(images.begin(), images.begin() + long(n));
    durations.assign(durationList.begin(), durationList.begin() + long(n));
    collisionIds.assign(ids.begin(), ids.begin() + long(n));
    numberOfFrames = int32_t(n);
    currentFrame = 0;
    elapsedTime = 0.0f;
    isActivated = true;
}

int32_t Tile::CurrentImage() const
{
    if (currentFrame < 0 || currentFrame >= numberOfFrames)
        return 0;
    return imageIndices[size_t(currentFrame)];
}

uint8_t Tile::CurrentId() const
{
    if (currentFrame < 0 || currentFrame >= numberOfFrames)
        return NO_TILE_ID;
    return collisionIds[size_t(currentFrame)];
}

void Tile::Update(float dt)
{
    // A tile with a single frame never changes, so it skips the time count.
    if (!isActivated || numberOfFrames < 2)
        return;
    elapsedTime += dt;
    // With durations {0.1, 0.2} and dt 0.25, the tile moves to frame 1 and elapsed restarts at 0
    // rather than 0.15.
    if (durations[size_t(currentFrame)] <= elapsedTime) {
        currentFrame = (currentFrame + 1) % numberOfFrames;
        elapsedTime = 0.0f;
    }
}

void Tile::Write(Core::File& file) const
{
    PutU32(file, uint32_t(numberOfFrames));
    for (int32_t i = 0; i < numberOfFrames; ++i) {
        PutU32(file, uint32_t(imageIndices[size_t(i)]));
        PutF32(file, durations[size_t(i)]);
        PutU8(file, collisionIds[size_t(i)]);
    }
    PutU32(file, uint32_t(currentFrame));
    PutF32(file, elapsedTime);
    PutBool(file, isActivated);
}

bool Tile::Read(Core::File& file)
{
    uint32_t n = 0;
    // 9 matches the bytes of one frame as Write puts it: 4 for the image, 4 for the duration and 1
    // for the id.
    if (!GetCount(file, n, 9))
        return false;
    std::vector<int32_t> images(n);
    std::vector<float> times(n);
    std::vector<uint8_t> ids(n);
    for (uint32_t i = 0; i < n; ++i)
        if (!GetI32(file, images[i]) || !GetF32(file, times[i]) || !GetU8(file, ids[i]))
            return false;
    int32_t frame = 0;
    float elapsed = 0.0f;
    bool active = false;
    if (!GetI32(file, frame) || !GetF32(file, elapsed) || !GetBool(file, active))
        return false;
    // The current frame indexes the arrays: it is clamped to one of them.
    if (frame < 0 || n == 0)
        frame = 0;
    else if (uint32_t(frame) >= n)
        frame = int32_t(n - 1);
    // Everything is read into locals first, so a failed read leaves the tile as it was.
    imageIndices.swap(images);
    durations.swap(times);
    collisionIds.swap(ids);
    numberOfFrames = int32_t(n);
    currentFrame = frame;
    elapsedTime = elapsed;
    isActivated = active;
    return true;
}

void Cell::Write(Core::File& file) const
{
    PutU32(file, uint32_t(myTileIndex));
    PutBool(file, isUsed);
}

bool Cell::Read(Core::File& file, std::vector<Tile>& tiles)
{
    if (!GetI32(file, myTileIndex) || !GetBool(file, isUsed))
        return false;
    // Example: index 3 with 3 tiles, or the default -1, leaves MyTile null, so Id() gives
    // NO_TILE_ID.
    MyTile = (myTileIndex >= 0 && size_t(myTileIndex) < tiles.size()) ? &tiles[size_t(myTileIndex)]
                                                                        : nullptr;
    return true;
}

} // namespace Collision2D
