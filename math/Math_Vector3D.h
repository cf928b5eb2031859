#pragma once

#include "math/Math_Classification.h"

namespace Math {

class Plane;

class Vector3D {
public:
    float x;
    float y;
    float z;

    Vector3D() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3D(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vector3D(const Vector3D& o) = default;
    Vector3D& operator=(const Vector3D& o) = default;

    Vector3D operator-(const Vector3D& o) const { return Vector3D(x - o.x, y - o.y, z - o.z); }
    Vector3D& operator+=(const Vector3D& o);
    Vector3D operator*(float s) const { return Vector3D(x * s, y * s, z * s); }

    bool operator==(const Vector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vector3D& o) const { return !(*this == o); }

    // Divides by the length; a zero vector stays zero.
    void Normalize();
    // IN_FRONT, BEHIND, or INTERSECTING for a point on the plane or within
    // 0.05 of the plane's stored point. Defined beside Plane, whose fields
    // it reads (Math_Plane.cpp).
    Classification ClassifyToPlane(const Plane& plane) const;
};

Vector3D Cross(float ax, float ay, float az, float bx, float by, float bz);

} // namespace Math
