/*
 * Classifies the infinite line point + t * direction against lines and circles, and answers
 * tangency, angle and orientation queries. It uses Geometry2D helpers throughout. Line tests use
 * 2D cross products, treating values within kEpsilon as parallel. Circle tests solve
 * CircleQuadratic for t and map roots back through PointAt.
 */
#include "math/Math_Line2D.h"

#include <cmath>

#include "math/Math_Circle2D.h"
#include "math/Math_Geometry2D.h"
#include "math/Math_ScriptBridge.h"

namespace Math {

using namespace Geometry2D;

Line2D& Line2D::operator=(const Line2D& o) {
    point = o.point;
    direction = o.direction;
    return *this;
}

void Line2D::PushToScript(lua_State* state) { PushUserdata(state, this, "Line2D"); }

Classification Line2D::ClassifyToLine(const Line2D& other, Point2D& out) const {
    const float c = Cross(direction, other.direction);
    const Vector2D w = other.point - point;
    if (WithinEpsilon(c)) {
        // Parallel lines share points only when w runs along direction, which makes the cross
        // exactly zero.
        return Cross(direction, w) != 0.0f ? PARALLEL : OVERLAPPING;
    }
    // Line (0,0) + t(1,0) against (2,-1) + s(0,1): c is 1 and Cross(w, other.direction) is 2, so
    // out is (2,0).
    out = PointAt(point, direction, Cross(w, other.direction) / c);
    return INTERSECTING;
}

Classification Line2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const {
    const Quadratic q = CircleQuadratic(point, direction, circle.center, circle.radius);
    // The discriminant's sign picks the case: negative for no crossing, positive for two, zero for
    // a tangent.
    if (q.discriminant < 0.0f) return NOT_INTERSECTING;
    if (q.discriminant > 0.0f) {
        const float root = std::sqrt(q.discriminant);
        // qa is a sum of squares, so the -root solution is the smaller t and comes first along
        // direction.
        first = PointAt(point, direction, (-q.qb - root) / (2.0f * q.qa));
        second = PointAt(point, direction, (root - q.qb) / (2.0f * q.qa));
        return INTERSECTING;
    }
    first = PointAt(point, direction, -q.qb / (2.0f * q.qa));
    return TANGENT;
}

bool Line2D::Tangent(const Circle2D& circle, Point2D& out) const {
    const Quadratic q = CircleQuadratic(point, direction, circle.center, circle.radius);
    // Accepts a discriminant within kEpsilon of zero, while ClassifyToCircle needs it to be
    // exactly zero.
    if (!WithinEpsilon(q.discriminant)) return false;
    out = PointAt(point, direction, -q.qb / (2.0f * q.qa));
    return true;
}

// Directions are not normalized, so the tolerance shrinks as they grow: (100,0) and (0.001,1) have
// a dot product of 0.1 and fail the test.
bool Line2D::Perpendicular(const Line2D& other) const { return WithinEpsilon(Dot(direction, other.direction)); }

bool Line2D::Parallel(const Line2D& other) const { return WithinEpsilon(Cross(direction, other.direction)); }

float Line2D::AngleBetween(const Line2D& other) const { return AngleBetweenDirections(direction, other.direction); }

// Point2D's line distance lives with the line it reads.
float Point2D::DistanceToLine(const Line2D& line, Point2D& foot) const {
    const Vector2D& v = line.direction;
    // With a zero direction, foot is not recomputed and the distance is to foot as passed in.
    if (v.x * v.x + v.y * v.y == 0.0f) return Distance(foot);
    return DistanceToLine(line.point, v, foot);
}

} // namespace Math
