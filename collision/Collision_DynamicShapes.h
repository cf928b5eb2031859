#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Core_Base.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"

struct lua_State;

namespace Core {
class File;
}

namespace Collision2D {

// Flip variants of every frame shape, in this order.
enum FlipVariant { NoFlip = 0, HVFlip = 1, HFlip = 2, VFlip = 3 };

// A circle of a collision frame in its four flip variants (owned).
class DynamicCollisionCircle : public Core::Base {
public:
    DynamicCollisionCircle() {}
    DynamicCollisionCircle(const DynamicCollisionCircle& other);
    DynamicCollisionCircle& operator=(const DynamicCollisionCircle& other);
    ~DynamicCollisionCircle();
    DynamicCollisionCircle* Clone() const { return new DynamicCollisionCircle(*this); }
    // A userdata with the metatable "DynamicCollisionCircle" (script interface).
    void PushToScript(lua_State* state);

    Math::Circle2D* Variant(int flip) const;
    void SetUserId(int32_t id) { userId = id; }
    int32_t GetUserId() const { return userId; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::Circle2D* circleNoFlip = nullptr;
    Math::Circle2D* circleHVFlip = nullptr;
    Math::Circle2D* circleHFlip = nullptr;
    Math::Circle2D* circleVFlip = nullptr;
    int32_t userId = 0;

private:
    void Release();
};

// A line segment of a collision frame in its four flip variants (owned).
class DynamicCollisionLineSegment : public Core::Base {
public:
    DynamicCollisionLineSegment() {}
    DynamicCollisionLineSegment(const DynamicCollisionLineSegment& other);
    DynamicCollisionLineSegment& operator=(const DynamicCollisionLineSegment& other);
    ~DynamicCollisionLineSegment();
    DynamicCollisionLineSegment* Clone() const { return new DynamicCollisionLineSegment(*this); }
    // A userdata with the metatable "DynamicCollisionLineSegment" (script interface).
    void PushToScript(lua_State* state);

    Math::LineSegment2D* Variant(int flip) const;
    void SetUserId(int32_t id) { userId = id; }
    int32_t GetUserId() const { return userId; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::LineSegment2D* lineSegmentNoFlip = nullptr;
    Math::LineSegment2D* lineSegmentHVFlip = nullptr;
    Math::LineSegment2D* lineSegmentHFlip = nullptr;
    Math::LineSegment2D* lineSegmentVFlip = nullptr;
    int32_t userId = 0;

private:
    void Release();
};

// A hot spot of a collision frame in its four flip variants (owned).
class DynamicCollisionHotSpot : public Core::Base {
public:
    DynamicCollisionHotSpot() {}
    DynamicCollisionHotSpot(const DynamicCollisionHotSpot& other);
    DynamicCollisionHotSpot& operator=(const DynamicCollisionHotSpot& other);
    ~DynamicCollisionHotSpot();
    DynamicCollisionHotSpot* Clone() const { return new DynamicCollisionHotSpot(*this); }
    // A userdata with the metatable "DynamicCollisionHotSpot" (script interface).
    void PushToScript(lua_State* state);

    Math::Point2D* Variant(int flip) const;

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    Math::Point2D* hotSpotNoFlip = nullptr;
    Math::Point2D* hotSpotHVFlip = nullptr;
    Math::Point2D* hotSpotHFlip = nullptr;
    Math::Point2D* hotSpotVFlip = nullptr;

private:
    void Release();
};

} // namespace Collision2D
