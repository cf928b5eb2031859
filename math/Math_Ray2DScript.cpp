#include "math/Internal_ShapeScript.h"
#include "math/Math_ShapeScript.h"

namespace Math {

namespace {

using namespace ShapeScript;

// Without an argument (or with one that is not a table) the direction
// becomes (0, 0).
int SetDirection(lua_State* L) {
    Ray2D* self = Self<Ray2D>(L);
    if (self) self->direction = ReadXY(L, 2);
    return 0;
}

// (ray) -> code, point, overlap segment, overlap ray
int ClassifyToRay(lua_State* L) {
    Ray2D* self = Self<Ray2D>(L);
    Ray2D* other = ShapeAt<Ray2D>(L, 2);
    if (!self || !other) return 0;
    Point2D point;
    LineSegment2D segment;
    Ray2D ray;
    const Classification code = self->ClassifyToRay(*other, point, segment, ray);
    PushResults(L, code, point, segment);
    PushCopy(L, ray);
    return 4;
}

// (segment) -> code, point, overlap segment: the segment's view of this ray.
int ClassifyToLineSegment(lua_State* L) {
    Ray2D* self = Self<Ray2D>(L);
    LineSegment2D* segment = ShapeAt<LineSegment2D>(L, 2);
    if (!self || !segment) return 0;
    return SegmentAgainstRay(L, *segment, *self);
}

const luaL_Reg kMethods[] = {
    {"GetOrigin", GetFirstPoint<Ray2D, &Ray2D::origin>},
    {"SetOrigin", SetFirstPoint<Ray2D, &Ray2D::origin>},
    {"GetDirection", GetDirection<Ray2D>},
    {"SetDirection", SetDirection},
    {"ClassifyToRay", ClassifyToRay},
    {"Perpendicular", Predicate<Ray2D, Ray2D, &Ray2D::Perpendicular>},
    {"Parallel", Predicate<Ray2D, Ray2D, &Ray2D::Parallel>},
    {"AngleBetween", Measurement<Ray2D, Ray2D, &Ray2D::AngleBetween>},
    {"ClassifyToCircle", TwoPoints<Ray2D, Circle2D, &Ray2D::ClassifyToCircle>},
    {"Tangent", Tangent<Ray2D>},
    {"ClassifyToLineSegment", ClassifyToLineSegment},
    {"ClassifyToLine", OnePointSeenFrom<Ray2D, Line2D, &Line2D::ClassifyToRay>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetRay2DScriptMethods() { return kMethods; }

} // namespace Math
