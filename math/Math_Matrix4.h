#pragma once

namespace Core {
class File;
}

namespace Math {

class Vector3D;
class Vector4D;

// 4x4 matrix stored column-major as OpenGL loads it: element (row r, column c)
// is m[c*4 + r]. Points are column vectors; A * B applies B first.
class Matrix4 {
public:
    float m[16];

    Matrix4();

    void SetIdentity();
    static Matrix4 Identity();

    Matrix4 operator*(const Matrix4& o) const;
    bool operator==(const Matrix4& o) const;
    bool operator!=(const Matrix4& o) const { return !(*this == o); }

    void Transpose();
    float Determinant() const;
    // Replaces the matrix by its inverse; an exactly singular matrix is kept.
    void Invert();

    static Matrix4 Scale(float sx, float sy, float sz);
    static Matrix4 Translation(float x, float y, float z);
    static Matrix4 RotationZ(float degrees);
    static void MakeRotationZ(Matrix4& out, float degrees);
    static Matrix4 Perspective(float fovy, float aspect, float zNear, float zFar);
    static Matrix4 Orthographic(float left, float right, float bottom, float top);
};

Matrix4 operator*(const Matrix4& a, float s);
// Rows 0 to 2 applied to (x, y, z, 1); no division by w.
Vector3D operator*(const Matrix4& a, const Vector3D& v);
Vector4D operator*(const Matrix4& a, const Vector4D& v);
// The inverse, or a copy of the input when the determinant is within the
// near-zero tolerance.
Matrix4 Inverse(const Matrix4& a);

// m[0] to m[15] as one 64-byte block of little-endian floats.
Core::File& operator<<(Core::File& file, const Matrix4& a);
Core::File& operator>>(Core::File& file, Matrix4& a);

} // namespace Math
