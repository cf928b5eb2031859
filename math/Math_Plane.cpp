#include "math/Math_Plane.h"

#include "math/Math_Classification.h"

namespace Math {

namespace {
bool Usable(float v) { return v >= kEpsilon || v <= -kEpsilon; }
} // namespace

void Plane::SetCoefficients(float a_, float b_, float c_, float d_) {
    a = a_;
    b = b_;
    c = c_;
    d = d_;
    normal = Vector3D(a, b, c);
    if (Usable(c)) {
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
    d = -(p.x * n.x + p.y * n.y + p.z * n.z);
}

} // namespace Math
