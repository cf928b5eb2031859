/*
 * Lua-callable methods for Line2D, gathered in a luaL_Reg table that GetLine2DScriptMethods hands
 * out. Most entries are ShapeScript templates bound to a Line2D member or method. The segment
 * entry binds LineSegment2D::ClassifyToLine through OnePointSeenFrom, so the segment's own test
 * does the work.
 */
#include "math/Internal_ShapeScript.h"
#include "math/Math_ShapeScript.h"

namespace Math {

namespace {

using namespace ShapeScript;

int SetDirection(lua_State* L) {
    Line2D* self = Self<Line2D>(L);
    // With no second argument the direction is left unchanged.
    if (self && HasArgument(L, 2)) self->direction = ReadXY(L, 2);
    return 0;
}

// The {nullptr, nullptr} entry marks the end of the table.
const luaL_Reg kMethods[] = {
    {"GetPoint", GetFirstPoint<Line2D, &Line2D::point>},
    {"SetPoint", SetFirstPoint<Line2D, &Line2D::point>},
    {"GetDirection", GetDirection<Line2D>},
    {"SetDirection", SetDirection},
    {"ClassifyToLine", OnePoint<Line2D, Line2D, &Line2D::ClassifyToLine>},
    {"Perpendicular", Predicate<Line2D, Line2D, &Line2D::Perpendicular>},
    {"Parallel", Predicate<Line2D, Line2D, &Line2D::Parallel>},
    {"AngleBetween", Measurement<Line2D, Line2D, &Line2D::AngleBetween>},
    {"ClassifyToCircle", TwoPoints<Line2D, Circle2D, &Line2D::ClassifyToCircle>},
    {"Tangent", Tangent<Line2D>},
    {"ClassifyToRay", OnePoint<Line2D, Ray2D, &Line2D::ClassifyToRay>},
    {"ClassifyToLineSegment", OnePointSeenFrom<Line2D, LineSegment2D, &LineSegment2D::ClassifyToLine>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetLine2DScriptMethods() { return kMethods; }

} // namespace Math
