#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_QuillRect.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

class CollisionActor;
class CollisionGrid;
class CollisionLayer;
class CollisionResults;
class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class DynamicCollisionLineSegment;
class DynamicObjectBase;
class StaticCollisionCircle;
class StaticCollisionLineSegment;
class TileMap;

// The front of the collision subsystem: the layers, their per-frame passes,
// and every question about a collision object by its id. An id or layer
// index that names no layer or no object of the kind an operation serves
// makes setters do nothing and getters return 0, false, null or an empty
// rectangle.
class CollisionEngine {
public:
    CollisionEngine();
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    ~CollisionEngine();

    // A userdata with the metatable "CollisionEngine" (script interface).
    void PushToScript(lua_State* state);

    // Deletes every layer and resets the layer id and serial counters.
    void Clear();
    uint32_t AddLayer();
    uint32_t GetLayerCount() const { return uint32_t(layers.size()); }
    CollisionLayer* GetLayer(uint32_t index) const;
    // Cell sizes below 50 become 50; a layer gets at least one row and column.
    void SetLayerGrid(uint32_t layerIndex, const Math::Point2D& origin, int32_t width,
                      int32_t height, int32_t cellSize);
    const CollisionGrid* GetLayerGrid(uint32_t layerIndex) const;
    void Update(float dt);

    void Write(Core::File& file) const;
    // Appends the layers read; on a damaged file nothing is appended.
    bool Read(Core::File& file);

    // ---- objects ----
    // 0 (the caller keeps the object) when nothing was stored.
    CollisionId AddObject(MainCollisionObject* object, uint8_t layerIndex,
                          const Math::Point2D& position);
    CollisionId CloneObject(CollisionId id, const Math::Point2D& position,
                            Quillworks::GameObject* owner);
    void RemoveObject(CollisionId id);
    void RemoveStaticObjects(uint8_t layerIndex);
    MainCollisionObject* GetCollisionObject(CollisionId id) const;
    DynamicObjectBase* GetDynamicObject(CollisionId id) const;
    TileMap* GetTileMap(CollisionId id) const;
    StaticCollisionCircle* GetStaticCircle(CollisionId id) const;
    StaticCollisionLineSegment* GetStaticLineSegment(CollisionId id) const;

    CollisionResults* GetResults(CollisionId id) const;
    bool ObjectInCollision(CollisionId id) const;
    void ClearResults(CollisionId id);
    void SetObjectPosition(CollisionId id, const Math::Point2D& p);
    void SetObjectPosition(CollisionId id, float x, float y);
    void SetObjectOldPosition(CollisionId id, const Math::Point2D& p);
    void SetObjectOrientation(CollisionId id, float degrees);
    void SetObjectOldOrientation(CollisionId id, float degrees);
    void SetObjectCenter(CollisionId id, const Math::Point2D& c);
    // Returns the z level stored (0 when the id names nothing).
    int32_t SetObjectZCollision(CollisionId id, uint8_t z);
    uint8_t GetObjectZCollision(CollisionId id) const { return uint8_t(id >> 16); }
    uint8_t GetObjectLayer(CollisionId id) const { return uint8_t(id >> 24); }
    void SetDynamicObjectCanCollid(CollisionId id, uint8_t z, bool value);
    bool GetDynamicObjectCanCollid(CollisionId id, uint8_t z) const;
    void SetDynamicObjectCollisionType(CollisionId id, uint8_t type);
    uint8_t GetDynamicObjectCollisionType(CollisionId id) const;
    void SetDynamicObjectUpdateOnIdle(CollisionId id, bool value);
    bool GetDynamicObjectUpdateOnIdle(CollisionId id) const;
    void SetDynamicObjectCollisionThickness(CollisionId id, float value);
    float GetDynamicObjectCollisionThickness(CollisionId id) const;
    void SetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id, bool value);
    bool GetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id) const;
    void SetDynamicObjectCollisionActor(CollisionId id, CollisionActor* actor);
    const std::vector<DynamicCollisionLineSegment*>* GetDynamicObjectLineSegments(CollisionId id) const;
    const std::vector<DynamicCollisionCircle*>* GetDynamicObjectCircles(CollisionId id) const;
    const std::vector<DynamicCollisionHotSpot*>* GetDynamicObjectHotSpots(CollisionId id) const;
    const std::vector<Math::LineSegment2D*>* GetOldDynamicObjectLineSegments(CollisionId id) const;
    const std::vector<Math::Circle2D*>* GetOldDynamicObjectCircles(CollisionId id) const;
    const std::vector<Math::Point2D*>* GetOldDynamicObjectHotSpots(CollisionId id) const;
    const std::vector<Math::LineSegment2D*>* GetCurrentDynamicObjectLineSegments(CollisionId id) const;
    const std::vector<Math::Circle2D*>* GetCurrentDynamicObjectCircles(CollisionId id) const;
    const std::vector<Math::Point2D*>* GetCurrentDynamicObjectHotSpots(CollisionId id) const;
    void SetObjectBoundingRectangle(CollisionId id, const QuillRect& rect);
    QuillRect GetObjectBoundingRectangle(CollisionId id) const;
    QuillRect GetCurrentObjectBoundingRectangle(CollisionId id) const;
    StaticCollisionLineSegment* const* GetStaticLineSegmentArray(uint8_t layerIndex) const;
    StaticCollisionCircle* const* GetStaticCircleArray(uint8_t layerIndex) const;
    int32_t GetStaticLineSegmentCount(uint8_t layerIndex) const;
    int32_t GetStaticCircleCount(uint8_t layerIndex) const;

    // Engine-wide upper bound of the sub-steps of one frame's motion;
    // values below 2 are ignored.
    static void SetMaximumInterpolationValue(int32_t n);
    static int32_t GetMaximumInterpolationValue() { return maximumInterpolationValue; }

private:
    std::vector<std::unique_ptr<CollisionLayer>> layers;
    static int32_t maximumInterpolationValue;
};

} // namespace Collision2D
