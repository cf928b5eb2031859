#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_QuillRect.h"
#include "math/Math_Point2D.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

class DynamicObjectBase;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;

// One collision world: dynamic objects, static circles, static line
// segments and tile maps in slot arrays (slot 0 never used, so a count is
// one more than the slots taken), a grid, and the per-frame pass. The layer
// owns every object in its slots.
class CollisionLayer {
public:
    // A layer with the default arrays and a 6 x 4 grid of cells of 100; it
    // takes its id from the engine-wide counter.
    CollisionLayer();
    // Members only, filled by Read.
    struct ForReading {};
    explicit CollisionLayer(ForReading);
    CollisionLayer(const CollisionLayer&) = delete;
    CollisionLayer& operator=(const CollisionLayer&) = delete;
    ~CollisionLayer();

    // A userdata with the metatable "CollisionLayer" (script interface).
    void PushToScript(lua_State* state);

    // Takes the object in and returns its id; 0 (and the caller keeps the
    // object) for a null object, a kind without objects, or a kind whose id
    // range is full.
    CollisionId AddObject(MainCollisionObject* object, const Math::Point2D& position);
    // Adds a copy of the object with that index part; 0 when nothing is copied.
    CollisionId CloneObject(uint32_t indexPart, const Math::Point2D& position,
                            Quillworks::GameObject* owner);

    void RemoveDynamicObject(int32_t slot);
    void RemoveStaticCircle(int32_t slot);
    void RemoveStaticLineSegment(int32_t slot);
    void RemoveTileMap(int32_t slot);
    // Delete every static shape; the layer is left without static shapes
    // and can take new ones.
    void RemoveStaticCircles();
    void RemoveStaticLineSegments();

    void SetGrid(const Math::Point2D& origin, int32_t width, int32_t height, int32_t rows,
                 int32_t columns, int32_t cellSize);
    const CollisionGrid& GetGrid() const { return grid; }

    // The collision pass.
    void Update(float dt);

    void Write(Core::File& file) const;
    // Reads into a layer made for reading; false on a damaged file.
    bool Read(Core::File& file);

    // The object in a slot, or null for slot 0, a slot beyond the count or
    // an emptied slot.
    DynamicObjectBase* GetDynamicObject(int32_t slot) const;
    StaticCollisionCircle* GetStaticCircle(int32_t slot) const;
    StaticCollisionLineSegment* GetStaticLineSegment(int32_t slot) const;
    TileMap* GetTileMap(int32_t slot) const;

    StaticCollisionCircle* const* GetStaticCircleArray() const;
    int32_t GetStaticCircleCount() const { return staticCircleCount; }
    StaticCollisionLineSegment* const* GetStaticLineSegmentArray() const;
    int32_t GetStaticLineSegmentCount() const { return staticLineSegmentCount; }
    int32_t GetDynamicObjectCount() const { return dynamicObjectCount; }
    int32_t GetTileMapCount() const { return tileMapCount; }
    int32_t GetDynamicObjectCapacity() const { return int32_t(dynamicObjectArray.size()); }
    int32_t GetStaticCircleCapacity() const { return int32_t(staticCircleArray.size()); }
    int32_t GetStaticLineSegmentCapacity() const { return int32_t(staticLineSegmentArray.size()); }
    int32_t GetTileMapCapacity() const { return int32_t(tileMapArray.size()); }
    const std::vector<int32_t>& GetFreeDynamicObjectSlots() const { return freeDynamicObjectSlots; }

    uint8_t GetId() const { return id; }
    void SetId(uint8_t value) { id = value; }

    static void ResetLayerIdCounter() { layerIdCounter = 0; }
    static uint8_t GetLayerIdCounter() { return layerIdCounter; }
    static void SetLayerIdCounter(uint8_t value) { layerIdCounter = value; }

private:
    void InsertStaticCircle(StaticCollisionCircle* circle, int32_t slot);
    void InsertStaticLineSegment(StaticCollisionLineSegment* segment, int32_t slot);
    CollisionId StoreDynamicObject(DynamicObjectBase* object, const Math::Point2D& position);
    CollisionId StoreStaticCircle(StaticCollisionCircle* circle);
    CollisionId StoreStaticLineSegment(StaticCollisionLineSegment* segment);
    CollisionId StoreTileMap(TileMap* map, const Math::Point2D& position);
    void DeleteAll();
    void StaticStep(DynamicObjectBase& object, bool moving);

    std::vector<DynamicObjectBase*> dynamicObjectArray;
    std::vector<StaticCollisionCircle*> staticCircleArray;
    std::vector<StaticCollisionLineSegment*> staticLineSegmentArray;
    std::vector<TileMap*> tileMapArray;
    int32_t dynamicObjectCount;
    int32_t staticCircleCount;
    int32_t staticLineSegmentCount;
    int32_t tileMapCount;
    uint8_t id;
    QuillRect layerRectangle;
    Math::Point2D layerPoint;
    std::vector<int32_t> freeDynamicObjectSlots;
    std::vector<int32_t> freeStaticCircleSlots;
    std::vector<int32_t> freeStaticLineSegmentSlots;
    std::vector<int32_t> freeTileMapSlots;
    CollisionGrid grid;

    // Static shapes marked tested by the last object's walk, so the next
    // walk clears only those flags.
    std::vector<StaticCollisionCircle*> markedCircles;
    std::vector<StaticCollisionLineSegment*> markedLineSegments;

    static uint8_t layerIdCounter;
};

} // namespace Collision2D
