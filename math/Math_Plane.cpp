/*
 * Builds planes from coefficients or from a point and normal, keeping both forms in step, and
 * classifies a Vector3D by the sign of its offset from the stored point along the normal.
 */
#include "math/Math_Plane.h"

#include "math/Math_Classification.h"

#include <cmath>

namespace Math {

namespace {
// Keeps near-zero coefficients from being used as divisors.
bool Usable(float v) { return v >= kEpsilon || v <= -kEpsilon; }
} // namespace

void Plane::SetCoefficients(float a_, float b_, float c_, float d_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    normal = Vector3D(a, b, c);
    if (Usable(c)) {
        // Solves c z + d = 0 with x = y = 0: c 2, d -4 gives (0, 0, 2).
        point = Vector3D(0.0f, 0.0f, -d / c);
    } else if (Usable(b)) {
        point = Vector3D(0.0f, -d / b, 0.0f);
    } else if (Usable(a)) {
        point = Vector3D(-d / a, 0.0f, 0.0f);
    }
}

void Plane::Set(const Vector3D& p, const Vector3D& n) {
    point = p;
    normal = n;
    a = n.x;
    b = n.y;
    c = n.z;
    // Makes the stored point satisfy the equation: p (0, 0, 2), n (0, 0, 1) gives d = -2.
    d = -(p.x * n.x + p.y * n.y + p.z * n.z);
}

// Vector3D's plane test lives with the plane it reads.
Classification Vector3D::ClassifyToPlane(const Plane& plane) const {
    const Vector3D v = *this - plane.point;
    const float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    if (std::sqrt(sum) < kOnPlaneRadius) {
        return INTERSECTING;
    }
    // Only the sign matters, so an unnormalized normal gives the same answer.
    const float s = v.x * plane.normal.x + v.y * plane.normal.y + v.z * plane.normal.z;
    if (s > 0.0f) return IN_FRONT;
    if (s < 0.0f) return BEHIND;
    return INTERSECTING;
}

} // namespace Math
