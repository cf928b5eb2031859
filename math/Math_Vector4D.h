/*
 * A four-float value that defaults to all zeros and compares component by component for exact
 * equality; it defines no arithmetic.
 */
#pragma once

namespace Math {

class Vector4D {
public:
    float x;
    float y;
    float z;
    float w;

    Vector4D() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vector4D(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    bool operator==(const Vector4D& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vector4D& o) const { return !(*this == o); }
};

} // namespace Math
