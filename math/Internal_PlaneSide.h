#pragma once

// The point-against-plane test of Vector3D::ClassifyToPlane, inline for the
// frustum's box test, which runs it for every corner of every drawn node.

#include <cmath>

#include "math/Math_Classification.h"
#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

namespace Math {
namespace PlaneSide {

// ClassifyToPlane (point, plane) == BEHIND. The distance to the stored point
// decides only for points behind, so the square root is taken only there.
inline bool IsBehind(const Vector3D& point, const Plane& plane)
{
    const float x = point.x - plane.point.x;
    const float y = point.y - plane.point.y;
    const float z = point.z - plane.point.z;
    const float s = x * plane.normal.x + y * plane.normal.y + z * plane.normal.z;
    if (!(s < 0.0f))
        return false;
    const float sum = x * x + y * y + z * z;
    return !(std::sqrt(sum) < kOnPlaneRadius);
}

} // namespace PlaneSide
} // namespace Math
