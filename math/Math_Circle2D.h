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

class LineSegment2D;

class Circle2D {
public:
    Point2D center;
    float radius;

    Circle2D() : radius(1.0f) {}
    Circle2D(const Point2D& c, float r) : center(c), radius(r) {}
    Circle2D(const Circle2D& o) : center(o.center), radius(o.radius) {}
    Circle2D& operator=(const Circle2D& o) {
        center = o.center;
        radius = o.radius;
        return *this;
    }
    virtual ~Circle2D() {}

    virtual Lua::LuaScript* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);

    // Points are written only for TOUCHING_INSIDE, TOUCHING_OUTSIDE (first)
    // and TWO_POINTS (both, the first left of the line between the centres).
    Classification ClassifyToCircle(const Circle2D& other, Point2D& first, Point2D& second) const;
    // Defined beside LineSegment2D, whose test it is.
    Classification ClassifyToLineSegment(const LineSegment2D& segment, Point2D& first, Point2D& second) const;

    void Save(Core::File* file) const;
    void Load(Core::File* file);
};

} // namespace Math
