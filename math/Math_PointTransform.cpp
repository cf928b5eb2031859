#include "math/Math_PointTransform.h"

namespace Math {

void TransformPoints(const Matrix4& m, const Vector3D* points, Vector3D* out, int count)
{
    const float* a = m.m;
    for (int i = 0; i < count; ++i) {
        const Vector3D v = points[i];
        out[i] = Vector3D(a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12], a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13],
                          a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14]);
    }
}

} // namespace Math
