#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_QuillRect.h"
#include "core/Core_Base.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

// The collision data of one animation frame: a rectangle and shapes, each in
// the four flip variants NoFlip, HVFlip, HFlip, VFlip, mirrored about the
// sprite's local origin. The frame owns its shapes.
class CollisionFrame : public Core::Base {
public:
    CollisionFrame() {}
    // Copies own their shapes.
    CollisionFrame(const CollisionFrame& other);
    CollisionFrame& operator=(const CollisionFrame& other);
    ~CollisionFrame();

    // A userdata with the metatable "CollisionFrame" (script interface).
    void PushToScript(lua_State* state);

    void SetBoundingRectangle(const QuillRect& rect, bool computeFlips);
    void AddLineSegment(const Math::Point2D& a, const Math::Point2D& b, int32_t userId,
                        bool computeFlips);
    void AddCircle(const Math::Point2D& center, float radius, int32_t userId, bool computeFlips);
    void AddHotSpot(const Math::Point2D& point, bool computeFlips);

    const QuillRect& Rectangle(int flip) const { return rectangles[flip & 3]; }

    void Write(Core::File& file) const;
    // Appends the shapes read; false on a damaged or short file.
    bool Read(Core::File& file);

    // NoFlip, HVFlip, HFlip, VFlip.
    QuillRect rectangles[4];
    std::vector<DynamicCollisionLineSegment*> lineSegments;
    std::vector<DynamicCollisionCircle*> circles;
    std::vector<DynamicCollisionHotSpot*> hotSpots;

private:
    void DeleteShapes();
};

// Flip variant chosen by a sprite's two flip flags.
int FlipVariantOf(bool flipH, bool flipV);

} // namespace Collision2D
