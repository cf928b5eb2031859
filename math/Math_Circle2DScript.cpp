/*
 * Lua-callable methods for Circle2D, gathered in a luaL_Reg table that GetCircle2DScriptMethods
 * hands out. Each function resolves the receiver through Self and returns no values when it
 * resolves to null. ClassifyToCircle builds the other circle from the arguments and reports
 * through PushResults.
 */
#include "math/Internal_ShapeScript.h"
#include "math/Math_ShapeScript.h"

namespace Math {

namespace {

using namespace ShapeScript;

int GetRadius(lua_State* L) {
    Circle2D* self = Self<Circle2D>(L);
    if (!self) return 0;
    lua_pushnumber(L, self->radius);
    return 1;
}

int SetRadius(lua_State* L) {
    Circle2D* self = Self<Circle2D>(L);
    // With no second argument the radius is left unchanged; a non-number raises a Lua error from
    // luaL_checknumber.
    if (self && HasArgument(L, 2)) self->radius = static_cast<float>(luaL_checknumber(L, 2));
    return 0;
}

// (circle) or (centre point, radius) -> code, point 1, point 2
int ClassifyToCircle(lua_State* L) {
    Circle2D* self = Self<Circle2D>(L);
    if (!self || !HasArgument(L, 2)) return 0;
    Circle2D other;
    // A table is read as a centre point, with the radius taken from argument 3; otherwise argument
    // 2 must be a Circle2D, or no values are returned.
    if (lua_istable(L, 2)) {
        other = Circle2D(ReadPoint(L, 2), static_cast<float>(luaL_checknumber(L, 3)));
    } else if (const Circle2D* given = ShapeAt<Circle2D>(L, 2)) {
        other = *given;
    } else {
        return 0;
    }
    // Points that the classification does not write keep their default values.
    Point2D first;
    Point2D second;
    const Classification code = self->ClassifyToCircle(other, first, second);
    return PushResults(L, code, first, second);
}

// The {nullptr, nullptr} entry marks the end of the table.
const luaL_Reg kMethods[] = {
    {"GetCenter", GetFirstPoint<Circle2D, &Circle2D::center>},
    {"SetCenter", SetFirstPoint<Circle2D, &Circle2D::center>},
    {"GetRadius", GetRadius},
    {"SetRadius", SetRadius},
    {"ClassifyToCircle", ClassifyToCircle},
    {"ClassifyToLineSegment", TwoPoints<Circle2D, LineSegment2D, &Circle2D::ClassifyToLineSegment>},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GetCircle2DScriptMethods() { return kMethods; }

} // namespace Math
