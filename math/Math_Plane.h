#pragma once

#include "math/Math_Vector3D.h"

namespace Math {

// A point this close to a plane's stored point counts as on the plane.
constexpr float kOnPlaneRadius = 0.05f;

// A plane as a stored point, a normal and the equation a x + b y + c z + d = 0.
// The normal equals (a, b, c); neither is forced to unit length.
class Plane {
public:
    Vector3D point;
    Vector3D normal;
    float a;
    float b;
    float c;
    float d;

    Plane() : a(0.0f), b(0.0f), c(0.0f), d(0.0f) {}

    // Stores the coefficients and derives the stored point from the first of
    // c, b, a that is not near zero; keeps the old point when all are.
    void SetCoefficients(float a_, float b_, float c_, float d_);
    void Set(const Vector3D& p, const Vector3D& n);
};

} // namespace Math
