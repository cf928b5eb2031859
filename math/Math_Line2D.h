#pragma once

#include "math/Math_Classification.h"
#include "math/Math_Point2D.h"

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace Math {

class Circle2D;
class Ray2D;

// The infinite line point + t * direction.
class Line2D {
public:
    Point2D point;
    Vector2D direction;

    Line2D() {}
    Line2D(const Point2D& p, const Vector2D& d) : point(p), direction(d) {}
    Line2D(const Line2D& o) : point(o.point), direction(o.direction) {}
    Line2D& operator=(const Line2D& o);
    virtual ~Line2D() {}

    virtual Lua::LuaScript* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    Classification ClassifyToLine(const Line2D& other, Point2D& out) const;
    // Defined beside Ray2D, whose fields it reads.
    Classification ClassifyToRay(const Ray2D& ray, Point2D& out) const;
    // INTERSECTING with both points, TANGENT with one, or NOT_INTERSECTING.
    Classification ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;
    bool Tangent(const Circle2D& circle, Point2D& out) const;
    bool Perpendicular(const Line2D& other) const;
    bool Parallel(const Line2D& other) const;
    // Degrees, 0 to 180.
    float AngleBetween(const Line2D& other) const;
};

} // namespace Math
