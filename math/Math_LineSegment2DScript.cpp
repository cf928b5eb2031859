/*
 * Binds LineSegment2D to Lua: each function takes the segment as argument 1, finds it through
 * Self, and returns how many values it pushed, so a missing segment or argument gives no results
 * rather than an error. Most table entries reuse shared ShapeScript templates; only point B's
 * accessors and the two classifications are written out here. The table reaches callers through
 * GetLineSegment2DScriptMethods.
 */
#include "math/Internal_ShapeScript.h"
#include "math/Math_ShapeScript.h"

namespace Math {

namespace {

using namespace ShapeScript;

int GetPointB(lua_State* L) {
    LineSegment2D* self = Self<LineSegment2D>(L);
    if (!self) return 0;
    PushPoint(L, self->B);
    return 1;
}

int SetPointB(lua_State* L) {
    LineSegment2D* self = Self<LineSegment2D>(L);
    if (self && HasArgument(L, 2)) self->B = ReadPoint(L, 2);
    return 0;
}

// (segment) or (point A, point B) -> code, point, overlap segment
int ClassifyToLineSegment(lua_State* L) {
    LineSegment2D* self = Self<LineSegment2D>(L);
    if (!self || !HasArgument(L, 2)) return 0;
    LineSegment2D other;
    // A table at argument 2 is read as point A, with point B taken from argument 3; otherwise
    // argument 2 must be a segment object, and anything else returns nothing.
    if (lua_istable(L, 2)) {
        other = LineSegment2D(ReadPoint(L, 2), ReadPoint(L, 3));
    } else if (const LineSegment2D* given = ShapeAt<LineSegment2D>(L, 2)) {
        other = *given;
    } else {
        return 0;
    }
    Point2D point;
    LineSegment2D overlap;
    const Classification code = self->ClassifyToLineSegment(other, point, overlap);
    return PushResults(L, code, point, overlap);
}

// (ray) -> code, point, overlap segment
int ClassifyToRay(lua_State* L) {
    LineSegment2D* self = Self<LineSegment2D>(L);
    Ray2D* ray = ShapeAt<Ray2D>(L, 2);
    if (!self || !ray) return 0;
    return SegmentAgainstRay(L, *self, *ray);
}

// Ends with a null pair, which a luaL_Reg array needs to mark its end.
const luaL_Reg kMethods[] = {
    {"GetPointA", GetFirstPoint<LineSegment2D, &LineSegment2D::A>},
    {"SetPointA", SetFirstPoint<LineSegment2D, &LineSegment2D::A>},
    {"GetPointB", GetPointB},
    {"SetPointB", SetPointB},
    {"ClassifyToLineSegment", ClassifyToLineSegment},
    {"Perpendicular", Predicate<LineSegment2D, LineSegment2D, &LineSegment2D::Perpendicular>},
    {"Parallel", Predicate<LineSegment2D, LineSegment2D, &LineSegment2D::Parallel>},
    {"Alligned", Predicate<LineSegment2D, LineSegment2D, &LineSegment2D::Alligned>},
    {"AngleBetween", Measurement<LineSegment2D, LineSegment2D, &LineSegment2D::AngleBetween>},
    {"ClassifyToCircle", TwoPoints<LineSegment2D, Circle2D, &LineSegment2D::ClassifyToCircle>},
    {"Tangent", Tangent<LineSegment2D>},
    {"ClassifyToRay", ClassifyToRay},
    {"ClassifyToLine", OnePoint<LineSegment2D, Line2D, &LineSegment2D::ClassifyToLine>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetLineSegment2DScriptMethods() { return kMethods; }

} // namespace Math
