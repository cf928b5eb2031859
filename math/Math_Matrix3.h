#pragma once

#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

namespace Math {

// 2D affine transform, row-major: element (row r, column c) is m[r*3 + c];
// the translation is m[2], m[5]. A * B applies B first.
class Matrix3 {
public:
    float m[9];

    Matrix3();
    Matrix3(const Matrix3& o);
    Matrix3& operator=(const Matrix3& o);

    void SetIdentity();
    Matrix3 operator*(const Matrix3& o) const;
    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }

    static Matrix3 Translation(float tx, float ty);
    static Matrix3 Translation(const Vector2D& t);
    // Counter-clockwise turn by degrees.
    static Matrix3 Rotation(float degrees);

    void Save(Core::File* file) const;
    void Load(Core::File* file);
};

Matrix3 operator*(const Matrix3& a, float s);
Matrix3 operator*(float s, const Matrix3& a);
// Transforms a point: translation included.
Point2D operator*(const Matrix3& a, const Point2D& p);
// Transforms a direction: the linear part plus m[6], m[7] (zero when affine).
Vector2D operator*(const Matrix3& a, const Vector2D& v);
// Writes the inverse of source into destination; leaves destination alone
// when the determinant is within the near-zero tolerance.
void Inverse(const Matrix3& source, Matrix3& destination);

} // namespace Math
