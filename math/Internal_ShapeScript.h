#pragma once

// Helpers shared by the shapes' script method tables.

#include <lua.hpp>

#include <new>

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_ScriptBridge.h"
#include "math/Math_ScriptValues.h"
#include "math/Math_Vector2D.h"

namespace Math {
namespace ShapeScript {

template <class Shape>
struct ScriptName;
template <>
struct ScriptName<LineSegment2D> {
    static constexpr const char* value = "LineSegment2D";
};
template <>
struct ScriptName<Circle2D> {
    static constexpr const char* value = "Circle2D";
};
template <>
struct ScriptName<Ray2D> {
    static constexpr const char* value = "Ray2D";
};
template <>
struct ScriptName<Line2D> {
    static constexpr const char* value = "Line2D";
};

// The shape held by the userdata at index, when that userdata carries the
// shape's own metatable; null for anything else.
template <class Shape>
Shape* ShapeAt(lua_State* L, int index) {
    return static_cast<Shape*>(UserdataPointerAt(L, index, ScriptName<Shape>::value));
}

template <class Shape>
Shape* Self(lua_State* L) {
    return ShapeAt<Shape>(L, 1);
}

inline bool HasArgument(lua_State* L, int index) { return lua_gettop(L) >= index; }

// A table {X, Y}; anything else reads as (0, 0). A field that is not a
// number raises the script's argument error.
inline Vector2D ReadXY(lua_State* L, int index) { return ReadVector2D(L, index); }

inline Point2D ReadPoint(lua_State* L, int index) { return Point2D(ReadXY(L, index)); }

// A new userdata that owns a copy of the shape: the pointer the methods read
// is followed by the copy itself, so the copy lives as long as the userdata.
template <class Shape>
void PushCopy(lua_State* L, const Shape& shape) {
    unsigned char* block = static_cast<unsigned char*>(lua_newuserdata(L, sizeof(void*) + sizeof(Shape)));
    Shape* copy = new (block + sizeof(void*)) Shape(shape);
    *reinterpret_cast<void**>(block) = copy;
    luaL_getmetatable(L, ScriptName<Shape>::value);
    lua_setmetatable(L, -2);
}

// The results of a classification: code, point (and overlap segment).
inline int PushResults(lua_State* L, Classification code, const Point2D& point) {
    lua_pushinteger(L, code);
    PushPoint(L, point);
    return 2;
}

inline int PushResults(lua_State* L, Classification code, const Point2D& point, const LineSegment2D& overlap) {
    PushResults(L, code, point);
    PushCopy(L, overlap);
    return 3;
}

inline int PushResults(lua_State* L, Classification code, const Point2D& first, const Point2D& second) {
    PushResults(L, code, first);
    PushPoint(L, second);
    return 3;
}

// A segment against a ray: code, point, overlap segment.
inline int SegmentAgainstRay(lua_State* L, const LineSegment2D& segment, const Ray2D& ray) {
    Point2D point;
    LineSegment2D overlap;
    const Classification code = segment.ClassifyToRay(ray, point, overlap);
    return PushResults(L, code, point, overlap);
}

// Get and set of a shape's first point (segment A, circle centre, ray
// origin, line point).
template <class Shape, Point2D Shape::*First>
int GetFirstPoint(lua_State* L) {
    Shape* self = Self<Shape>(L);
    if (!self) return 0;
    PushPoint(L, self->*First);
    return 1;
}

template <class Shape, Point2D Shape::*First>
int SetFirstPoint(lua_State* L) {
    Shape* self = Self<Shape>(L);
    if (self && HasArgument(L, 2)) self->*First = ReadPoint(L, 2);
    return 0;
}

// (shape) -> boolean
template <class Shape, class Other, bool (Shape::*Test)(const Other&) const>
int Predicate(lua_State* L) {
    Shape* self = Self<Shape>(L);
    Other* other = ShapeAt<Other>(L, 2);
    if (!self || !other) return 0;
    lua_pushboolean(L, (self->*Test)(*other));
    return 1;
}

// (shape) -> number
template <class Shape, class Other, float (Shape::*Measure)(const Other&) const>
int Measurement(lua_State* L) {
    Shape* self = Self<Shape>(L);
    Other* other = ShapeAt<Other>(L, 2);
    if (!self || !other) return 0;
    lua_pushnumber(L, (self->*Measure)(*other));
    return 1;
}

// (shape) -> code, point
template <class Shape, class Other, Classification (Shape::*Classify)(const Other&, Point2D&) const>
int OnePoint(lua_State* L) {
    Shape* self = Self<Shape>(L);
    Other* other = ShapeAt<Other>(L, 2);
    if (!self || !other) return 0;
    Point2D point;
    const Classification code = (self->*Classify)(*other, point);
    return PushResults(L, code, point);
}

// (shape) -> code, point: the other shape's view of this one.
template <class Shape, class Other, Classification (Other::*Classify)(const Shape&, Point2D&) const>
int OnePointSeenFrom(lua_State* L) {
    Shape* self = Self<Shape>(L);
    Other* other = ShapeAt<Other>(L, 2);
    if (!self || !other) return 0;
    Point2D point;
    const Classification code = (other->*Classify)(*self, point);
    return PushResults(L, code, point);
}

// (shape) -> code, point 1, point 2
template <class Shape, class Other, Classification (Shape::*Classify)(const Other&, Point2D&, Point2D&) const>
int TwoPoints(lua_State* L) {
    Shape* self = Self<Shape>(L);
    Other* other = ShapeAt<Other>(L, 2);
    if (!self || !other) return 0;
    Point2D first;
    Point2D second;
    const Classification code = (self->*Classify)(*other, first, second);
    return PushResults(L, code, first, second);
}

// (circle) -> boolean, point
template <class Shape>
int Tangent(lua_State* L) {
    Shape* self = Self<Shape>(L);
    Circle2D* circle = ShapeAt<Circle2D>(L, 2);
    if (!self || !circle) return 0;
    Point2D point;
    lua_pushboolean(L, self->Tangent(*circle, point));
    PushPoint(L, point);
    return 2;
}

// Get and set of a ray's or line's direction.
template <class Shape>
int GetDirection(lua_State* L) {
    Shape* self = Self<Shape>(L);
    if (!self) return 0;
    PushVector(L, self->direction);
    return 1;
}

} // namespace ShapeScript
} // namespace Math
