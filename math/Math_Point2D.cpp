#include "math/Math_Point2D.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"

namespace Math {

Classification Point2D::ClassifyToCircle(const Circle2D& circle) const {
    const float d = Distance(circle.center);
    const float r = circle.radius;
    if (r < d) return OUTSIDE;
    if (r > d) return INSIDE;
    return INTERSECTING;
}

float Point2D::DistanceToLine(const Line2D& line, Point2D& foot) const {
    const Vector2D& v = line.direction;
    if (v.x * v.x + v.y * v.y == 0.0f) return Distance(foot);
    return DistanceToLine(line.point, v, foot);
}

void Point2D::Save(Core::File* file) const { *file << x << y; }

void Point2D::Load(Core::File* file) { *file >> x >> y; }

} // namespace Math
