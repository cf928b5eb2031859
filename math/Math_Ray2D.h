#pragma once

#include "math/Math_Classification.h"
#include "math/Math_Point2D.h"

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace Math {

class Circle2D;
class Line2D;
class LineSegment2D;

// Points origin + u * direction for u >= 0; the direction is not normalised.
class Ray2D {
public:
    Point2D origin;
    Vector2D direction;

    Ray2D() {}
    Ray2D(const Point2D& o, const Vector2D& d) : origin(o), direction(d) {}
    Ray2D(const Ray2D& o) : origin(o.origin), direction(o.direction) {}
    Ray2D& operator=(const Ray2D& o);
    virtual ~Ray2D() {}

    virtual Lua::LuaScript* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    Classification ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;
    // Defined beside LineSegment2D, which an overlap may give.
    Classification ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment,
                                 Ray2D& ray) const;
    bool Tangent(const Circle2D& circle, Point2D& point) const;
    bool Perpendicular(const Ray2D& other) const;
    bool Parallel(const Ray2D& other) const;
    // Degrees, 0 to 180.
    float AngleBetween(const Ray2D& other) const;
    float AngleBetween(const Line2D& line) const;
};

} // namespace Math
