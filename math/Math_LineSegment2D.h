#pragma once

#include "math/Math_Classification.h"
#include "math/Math_Point2D.h"

struct lua_State;
namespace Lua {
class LuaScript;
}

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Line2D;
class Ray2D;

// The segment from A to B; points A + t (B - A) for t in [0, 1].
class LineSegment2D {
public:
    Point2D A;
    Point2D B;

    LineSegment2D() {}
    LineSegment2D(const Point2D& a, const Point2D& b) : A(a), B(b) {}
    LineSegment2D(const LineSegment2D& o) : A(o.A), B(o.B) {}
    LineSegment2D& operator=(const LineSegment2D& o) {
        A = o.A;
        B = o.B;
        return *this;
    }
    virtual ~LineSegment2D() {}

    virtual Lua::LuaScript* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    // Outputs are written only for the results that carry them.
    Classification ClassifyToLineSegment(const LineSegment2D& other, Point2D& point,
                                         LineSegment2D& overlap) const;
    Classification ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const;
    Classification ClassifyToLine(const Line2D& line, Point2D& point) const;
    Classification ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const;
    bool Tangent(const Circle2D& circle, Point2D& point) const;

    bool Perpendicular(const LineSegment2D& other) const;
    bool Parallel(const LineSegment2D& other) const;
    bool Alligned(const LineSegment2D& other) const;
    // Radians, 0 to pi.
    float AngleBetween(const LineSegment2D& other) const;

    void Save(Core::File* file) const;
    void Load(Core::File* file);
};

// The segment-against-segment decision without outputs; collinearity is exact.
Classification ClassifySegments(const LineSegment2D& a, const LineSegment2D& b);

} // namespace Math
