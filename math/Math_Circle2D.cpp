#include "math/Math_Circle2D.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_ScriptBridge.h"

namespace Math {

void Circle2D::Save(Core::File* file) const { *file << center.x << center.y << radius; }

void Circle2D::Load(Core::File* file) { *file >> center.x >> center.y >> radius; }

void Circle2D::PushToScript(lua_State* state) { PushUserdata(state, this, "Circle2D"); }

Classification Circle2D::ClassifyToCircle(const Circle2D& other, Point2D& first, Point2D& second) const {
    const float r0 = radius;
    const float r1 = other.radius;
    const float dx = other.center.x - center.x;
    const float dy = other.center.y - center.y;
    const float dd = dx * dx + dy * dy;
    const float d = std::sqrt(dd);

    if (d + r1 < r0) return CONTAINS_OTHER;
    if (r0 + d < r1) return INSIDE;
    if (center.x == other.center.x && center.y == other.center.y && r0 == r1) return OVERLAPPING;

    // From here on the centres differ, so d is not zero.
    const float diff = r0 - r1;
    const float sum = r0 + r1;
    const Vector2D n = Normalized(Vector2D(dx, dy));
    // Distance from this centre, along n, to the chord through the crossings.
    const float a = (dd + r0 * r0 - r1 * r1) / (2.0f * d);
    if (dd == diff * diff) {
        first = center + n * a;
        return TOUCHING_INSIDE;
    }
    if (dd > sum * sum) return OUTSIDE;
    if (dd == sum * sum) {
        first = center + n * a;
        return TOUCHING_OUTSIDE;
    }
    // Rounding can leave a hair below zero for circles that all but touch.
    float h2 = r0 * r0 - a * a;
    if (h2 < 0.0f) h2 = 0.0f;
    const float h = std::sqrt(h2);
    const Point2D mid = center + n * a;
    const Vector2D m = Normalized(Vector2D(-dy, dx));
    first = mid + m * h;
    second = mid - m * h;
    return TWO_POINTS;
}

// Point2D's circle test lives with the circle it reads.
Classification Point2D::ClassifyToCircle(const Circle2D& circle) const {
    const float d = Distance(circle.center);
    const float r = circle.radius;
    if (r < d) return OUTSIDE;
    if (r > d) return INSIDE;
    return INTERSECTING;
}

} // namespace Math
