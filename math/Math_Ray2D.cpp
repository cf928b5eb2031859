/*
 * Implements Ray2D's tests against circles and lines on top of the Geometry2D helpers. The circle
 * tests solve the CircleQuadratic for the ray parameter and keep only roots at or past the origin.
 * The Line2D ray test finds the crossing from cross products. Perpendicular and Parallel compare
 * the dot and cross products of the raw directions to zero within epsilon, and those products grow
 * with the lengths of the directions.
 */
#include "math/Math_Ray2D.h"

#include <cmath>

#include "math/Math_Circle2D.h"
#include "math/Math_Geometry2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_ScriptBridge.h"

namespace Math {

using namespace Geometry2D;

Ray2D& Ray2D::operator=(const Ray2D& o) {
    origin = o.origin;
    direction = o.direction;
    return *this;
}

void Ray2D::PushToScript(lua_State* state) { PushUserdata(state, this, "Ray2D"); }

Classification Ray2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const {
    const Quadratic q = CircleQuadratic(origin, direction, circle.center, circle.radius);
    if (q.discriminant < 0.0f) return NOT_INTERSECTING;
    // u1 takes -root and u2 takes +root; when u1 is at or past the origin both points are
    // reported, otherwise only u2 can be (u1 = -2, u2 = 3 gives ONE_POINT at u = 3).
    if (q.discriminant > 0.0f) {
        const float root = std::sqrt(q.discriminant);
        const float u1 = (-q.qb - root) / (2.0f * q.qa);
        const float u2 = (root - q.qb) / (2.0f * q.qa);
        if (u1 >= 0.0f) {
            first = PointAt(origin, direction, u1);
            second = PointAt(origin, direction, u2);
            return TWO_POINTS;
        }
        if (u2 >= 0.0f) {
            first = PointAt(origin, direction, u2);
            return ONE_POINT;
        }
        return NOT_INTERSECTING;
    }
    // A zero discriminant means the ray touches the circle at one root, which is kept only when it
    // is not behind the origin.
    const float u = -q.qb / (2.0f * q.qa);
    if (u >= 0.0f) {
        first = PointAt(origin, direction, u);
        return ONE_POINT;
    }
    return NOT_INTERSECTING;
}

bool Ray2D::Tangent(const Circle2D& circle, Point2D& point) const {
    const Quadratic q = CircleQuadratic(origin, direction, circle.center, circle.radius);
    if (!WithinEpsilon(q.discriminant)) return false;
    const float t = -q.qb / (2.0f * q.qa);
    // Written as a negation so that a NaN parameter, which fails every comparison, is rejected as
    // well.
    if (!(t >= 0.0f)) return false;
    point = PointAt(origin, direction, t);
    return true;
}

bool Ray2D::Perpendicular(const Ray2D& other) const { return WithinEpsilon(Dot(direction, other.direction)); }

bool Ray2D::Parallel(const Ray2D& other) const { return WithinEpsilon(Cross(direction, other.direction)); }

float Ray2D::AngleBetween(const Ray2D& other) const { return AngleBetweenDirections(direction, other.direction); }

float Ray2D::AngleBetween(const Line2D& line) const { return AngleBetweenDirections(direction, line.direction); }

// Line2D's ray test lives with the ray it reads.
Classification Line2D::ClassifyToRay(const Ray2D& ray, Point2D& out) const {
    const float c = Cross(direction, ray.direction);
    const Vector2D w = ray.origin - point;
    if (WithinEpsilon(c)) {
        // With parallel directions, the offset of the ray's origin from the line decides between
        // parallel and overlapping, and it is compared exactly rather than within epsilon.
        return Cross(direction, w) != 0.0f ? PARALLEL : OVERLAPPING;
    }
    const float u = Cross(w, direction) / c;
    // u is the ray parameter of the crossing, so a negative value lies behind the ray's origin.
    if (u < 0.0f) return NOT_INTERSECTING;
    out = PointAt(ray.origin, ray.direction, u);
    return INTERSECTING;
}

} // namespace Math
