#include "math/Math_Point2D.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"

namespace Math {

Point2D& Point2D::operator=(const Point2D& o) {
    if (this != &o) {
        x = o.x;
        y = o.y;
    }
    return *this;
}

float Point2D::Distance(const Point2D& o) const {
    const float dx = x - o.x;
    const float dy = y - o.y;
    const float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}

Classification Point2D::ClassifyToCircle(const Circle2D& circle) const {
    const float d = Distance(circle.center);
    const float r = circle.radius;
    if (r < d) return OUTSIDE;
    if (r > d) return INSIDE;
    return INTERSECTING;
}

float Point2D::DistanceToLine(const Point2D& q, const Vector2D& v, Point2D& foot) const {
    const float d2 = v.x * v.x + v.y * v.y;
    if (d2 == 0.0f) {
        // No line to project on: the nearest point is the one given.
        foot = q;
        return Distance(foot);
    }
    const float t = v.x * (x - q.x) + v.y * (y - q.y);
    foot = Point2D(v.x / d2 * t + q.x, v.y / d2 * t + q.y);
    return Distance(foot);
}

float Point2D::DistanceToLine(const Line2D& line, Point2D& foot) const {
    const Vector2D& v = line.direction;
    if (v.x * v.x + v.y * v.y == 0.0f) return Distance(foot);
    return DistanceToLine(line.point, v, foot);
}

void Point2D::Save(Core::File* file) const { *file << x << y; }

void Point2D::Load(Core::File* file) { *file >> x >> y; }

Vector2D operator-(const Point2D& a, const Point2D& b) { return Vector2D(a.x - b.x, a.y - b.y); }

Point2D operator*(float s, const Point2D& p) { return Point2D(p.x * s, p.y * s); }

Point2D operator/(const Point2D& p, float s) { return Point2D(p.x / s, p.y / s); }

bool operator!=(const Point2D& a, const Point2D& b) { return a.x != b.x || a.y != b.y; }

} // namespace Math
