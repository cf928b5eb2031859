#pragma once

namespace Math {

class Matrix4;
class Vector3D;

// Rotation quaternion, components in the order w, x, y, z.
class Quaternion {
public:
    float w;
    float x;
    float y;
    float z;

    Quaternion() : w(1.0f), x(0.0f), y(0.0f), z(0.0f) {}
    Quaternion(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
    Quaternion(const Quaternion& o) = default;
    Quaternion& operator=(const Quaternion& o);

    // this = this x other (Hamilton product).
    Quaternion& operator*=(const Quaternion& o);
    // Scales to unit length; a zero quaternion is left alone.
    void Normalize();
    // The rotation matrix of a unit quaternion, transposed: it turns by the
    // inverse rotation.
    void ToMatrix(Matrix4& out) const;
    // Normalises axis in place (the caller's vector changes).
    void FromAxisAngle(Vector3D& axis, float degrees);
};

} // namespace Math
