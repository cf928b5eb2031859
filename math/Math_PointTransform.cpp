#include "math/Math_PointTransform.h"

#include "math/Math_Float4.h"

namespace Math {

void TransformPoints(const Matrix4& m, const Vector3D* points, Vector3D* out, int count)
{
    // Four points at a time, one vector per coordinate: lane k of each sum
    // is that coordinate of Matrix4 * Vector3D for point k, added in the
    // same order. Every point is read before any is written.
    using Float4::Splat;
    using Float4::Vec;
    static_assert(sizeof(Vector3D) == 3 * sizeof(float), "points are packed floats");
    const float* a = m.m;
    int i = 0;
    if (count >= 4) {
        const Vec a0 = Splat(a[0]), a1 = Splat(a[1]), a2 = Splat(a[2]);
        const Vec a4 = Splat(a[4]), a5 = Splat(a[5]), a6 = Splat(a[6]);
        const Vec a8 = Splat(a[8]), a9 = Splat(a[9]), a10 = Splat(a[10]);
        const Vec a12 = Splat(a[12]), a13 = Splat(a[13]), a14 = Splat(a[14]);
        for (; i + 4 <= count; i += 4) {
            Vec x, y, z;
            Float4::LoadPoints(&points[i].x, x, y, z);
            Float4::StorePoints(&out[i].x, a0 * x + a4 * y + a8 * z + a12, a1 * x + a5 * y + a9 * z + a13,
                                a2 * x + a6 * y + a10 * z + a14);
        }
    }
    for (; i < count; ++i) {
        const Vector3D v = points[i];
        out[i] = Vector3D(a[0] * v.x + a[4] * v.y + a[8] * v.z + a[12], a[1] * v.x + a[5] * v.y + a[9] * v.z + a[13],
                          a[2] * v.x + a[6] * v.y + a[10] * v.z + a[14]);
    }
}

} // namespace Math
