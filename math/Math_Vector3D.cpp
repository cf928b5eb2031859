#include "math/Math_Vector3D.h"

#include <cmath>

#include "math/Internal_PlaneSide.h"
#include "math/Math_Plane.h"

namespace Math {

namespace {
constexpr float kOnPlaneRadius = PlaneSide::kOnPlaneRadius;
} // namespace

Vector3D& Vector3D::operator+=(const Vector3D& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

void Vector3D::Normalize() {
    const float sum = x * x + y * y + z * z;
    const float length = std::sqrt(sum);
    if (length != 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
}

Classification Vector3D::ClassifyToPlane(const Plane& plane) const {
    const Vector3D v = *this - plane.point;
    const float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::sqrt(sum) < kOnPlaneRadius) {
        return INTERSECTING;
    }
    const float s = v.x * plane.normal.x + v.y * plane.normal.y + v.z * plane.normal.z;
    if (s > 0.0f) return IN_FRONT;
    if (s < 0.0f) return BEHIND;
    return INTERSECTING;
}

Vector3D Cross(float ax, float ay, float az, float bx, float by, float bz) {
    return Vector3D(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

} // namespace Math
