/*
 * Builds a view frustum's six planes and eight corners from a projection matrix, moves them by a
 * transform, and tests bounding boxes against the planes. Transform works on the current planes
 * and corners, so SetProjection has to run first. ClassifyBox tests all eight corners of a box
 * against each plane's point and normal, four lanes at a time. Corners that look negative are then
 * checked through PlaneSide::IsBehind.
 */
#include "math/Math_Frustum.h"

#include <cmath>

#include "math/Math_Float4.h"
#include "math/Internal_PlaneSide.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Vector4D.h"

namespace Math {

namespace {

// Dividing all four coefficients by the normal's length gives a unit normal and keeps the plane
// itself unchanged.
void SetNormalized(Plane& plane, float a, float b, float c, float d) {
    const float sum = a * a + b * b + c * c;
    const float length = std::sqrt(sum);
    plane.SetCoefficients(a / length, b / length, c / length, d / length);
}

} // namespace

void Frustum::SetProjection(const Matrix4& m) {
    projection = m;
    const float* e = m.m;
    // Row i of the matrix is (e[i], e[4 + i], e[8 + i], e[12 + i]).
    auto combine = [&](Plane& plane, int row, float sign) {
        SetNormalized(plane, e[3] + sign * e[row], e[7] + sign * e[4 + row], e[11] + sign * e[8 + row],
                      e[15] + sign * e[12 + row]);
    };
    combine(planes[TOP], 1, -1.0f);
    combine(planes[BOTTOM], 1, 1.0f);
    combine(planes[NEAR_PLANE], 2, 1.0f);
    combine(planes[FAR_PLANE], 2, -1.0f);
    combine(planes[RIGHT], 0, -1.0f);
    combine(planes[LEFT], 0, 1.0f);

    // For a perspective matrix with near 1 and far 3, e[10] is -2 and e[14] is -3, giving zNear 1
    // and zFar 3.
    const float zNear = e[14] / (e[10] - 1.0f);
    const float zFar = e[14] / (e[10] + 1.0f);
    // The corners mirror rn and tn to the left and bottom, which matches a symmetric projection
    // where e[8] and e[9] are zero. With e[0] 1 and zNear 1, rn is 1.
    const float rn = (e[8] + 1.0f) / e[0] * zNear;
    const float tn = (e[9] + 1.0f) / e[5] * zNear;
    // The side edges meet at the eye, so far extents scale the near ones by zFar / zNear; with
    // near 1 and far 3 this is 3.
    const float k = zFar / zNear;
    const float rf = rn * k;
    const float tf = tn * k;
    // Camera-space corners looking down -z, in the box corner order.
    corners[0] = Vector3D(rn, tn, -zNear);
    corners[1] = Vector3D(-rn, tn, -zNear);
    corners[2] = Vector3D(-rf, tf, -zFar);
    corners[3] = Vector3D(rf, tf, -zFar);
    corners[4] = Vector3D(rn, -tn, -zNear);
    corners[5] = Vector3D(-rn, -tn, -zNear);
    corners[6] = Vector3D(-rf, -tf, -zFar);
    corners[7] = Vector3D(rf, -tf, -zFar);
}

void Frustum::Transform(const Matrix4& m) {
    // Planes move with the inverse transpose, points with the matrix itself.
    Matrix4 n = m;
    n.Invert();
    n.Transpose();
    for (Plane& plane : planes) {
        const Vector4D v = n * Vector4D(plane.a, plane.b, plane.c, plane.d);
        // The inverse transpose can rescale the normal, so each plane is renormalized.
        SetNormalized(plane, v.x, v.y, v.z, v.w);
    }
    for (Vector3D& corner : corners) {
        corner = m * corner;
    }
}

Classification Frustum::ClassifyBox(const BoundingBox& box) const {
    // Each plane's side test runs on the eight corners as two groups of four
    // lanes, in the same arithmetic as ClassifyToPlane; the distance to the
    // plane's point is looked at only for corners found behind.
    using Float4::Splat;
    using Float4::Vec;
    const Vector3D* c = box.corners;
    static_assert(sizeof(Vector3D) == 3 * sizeof(float), "corners are packed floats");
    Vec x0, y0, z0, x1, y1, z1;
    // Corners 0 to 3 fill the first lanes and 4 to 7 the second; this needs the twenty-four packed
    // floats the assert checks.
    Float4::LoadPoints(&c[0].x, x0, y0, z0);
    Float4::LoadPoints(&c[4].x, x1, y1, z1);
    const Vec zero = Splat(0.0f);
    Classification result = INSIDE;
    for (const Plane& plane : planes) {
        const Vec px = Splat(plane.point.x), py = Splat(plane.point.y), pz = Splat(plane.point.z);
        const Vec nx = Splat(plane.normal.x), ny = Splat(plane.normal.y), nz = Splat(plane.normal.z);
        // The signed distance of each corner from the plane's point, along its normal; negative
        // means behind.
        const Vec s0 = (x0 - px) * nx + (y0 - py) * ny + (z0 - pz) * nz;
        const Vec s1 = (x1 - px) * nx + (y1 - py) * ny + (z1 - pz) * nz;
        // When no lane is negative, this plane cannot exclude any part of the box.
        if (!Float4::Any((s0 < zero) | (s1 < zero))) continue;
        int behind = 0;
        for (int k = 0; k < BoundingBox::CORNER_COUNT; ++k) {
            const float s = k < 4 ? s0[k] : s1[k - 4];
            // A corner counts only when the lane test and IsBehind both agree.
            behind += s < 0.0f && PlaneSide::IsBehind(c[k], plane) ? 1 : 0;
        }
        // Returns at once, even if an earlier plane already set INTERSECTING.
        if (behind == BoundingBox::CORNER_COUNT) return OUTSIDE;
        if (behind > 0) result = INTERSECTING;
    }
    return result;
}

} // namespace Math
