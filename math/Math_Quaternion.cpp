/*
 * Quaternion arithmetic: in-place product, normalization, conversion to a 4x4 matrix, and
 * construction from an axis and an angle in degrees, which normalizes both the axis and the
 * result.
 */
#include "math/Math_Quaternion.h"

#include <cmath>

#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

namespace Math {

Quaternion& Quaternion::operator=(const Quaternion& o) {
    if (this != &o) {
        w = o.w;
        x = o.x;
        y = o.y;
        z = o.z;
    }
    return *this;
}

Quaternion& Quaternion::operator*=(const Quaternion& o) {
    // All four new parts come from the old values before any is stored, so the result is right
    // even when o is this quaternion.
    const float nw = w * o.w - x * o.x - y * o.y - z * o.z;
    const float nx = w * o.x + x * o.w + y * o.z - z * o.y;
    const float ny = w * o.y - x * o.z + y * o.w + z * o.x;
    const float nz = w * o.z + x * o.y - y * o.x + z * o.w;
    w = nw;
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

void Quaternion::Normalize() {
    const float sum = w * w + x * x + y * y + z * z;
    const float length = std::sqrt(sum);
    // A zero quaternion is left as it is.
    if (length == 0.0f) return;
    const float inv = 1.0f / length;
    w *= inv;
    x *= inv;
    y *= inv;
    z *= inv;
}

void Quaternion::ToMatrix(Matrix4& out) const {
    // Fills all sixteen entries, so out needs no prior setup; entries outside the 3x3 rotation
    // block become 0 and m[15] becomes 1.
    out.m[0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[1] = 2.0f * (x * y - z * w);
    out.m[2] = 2.0f * (x * z + y * w);
    out.m[3] = 0.0f;
    out.m[4] = 2.0f * (x * y + z * w);
    out.m[5] = 1.0f - 2.0f * (x * x + z * z);
    out.m[6] = 2.0f * (y * z - x * w);
    out.m[7] = 0.0f;
    out.m[8] = 2.0f * (x * z - y * w);
    out.m[9] = 2.0f * (y * z + x * w);
    out.m[10] = 1.0f - 2.0f * (x * x + y * y);
    out.m[11] = 0.0f;
    out.m[12] = 0.0f;
    out.m[13] = 0.0f;
    out.m[14] = 0.0f;
    out.m[15] = 1.0f;
}

void Quaternion::FromAxisAngle(Vector3D& axis, float degrees) {
    const float half = degrees * 0.008726646f;
    const float s = static_cast<float>(std::sin(static_cast<double>(half)));
    // Normalizes the caller's axis in place.
    axis.Normalize();
    x = s * axis.x;
    y = s * axis.y;
    z = s * axis.z;
    w = static_cast<float>(std::cos(static_cast<double>(half)));
    Normalize();
}

} // namespace Math
