#include "math/Math_Vector3D.h"

#include <cmath>

namespace Math {

Vector3D& Vector3D::operator+=(const Vector3D& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

void Vector3D::Normalize() {
    const float sum = x * x + y * y + z * z;
    const float length = std::sqrt(sum);
    // Only an exactly zero length skips the division; unlike Vector2D::Normalize, there is no
    // tolerance here.
    if (length != 0.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
}

Vector3D Cross(float ax, float ay, float az, float bx, float by, float bz) {
    // Gives a × b. Example: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1).
    return Vector3D(ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx);
}

} // namespace Math
