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

    Matrix3() { SetIdentity(); }
    Matrix3(const Matrix3& o) {
        for (int i = 0; i < 9; ++i) m[i] = o.m[i];
    }
    Matrix3& operator=(const Matrix3& o) {
        for (int i = 0; i < 9; ++i) m[i] = o.m[i];
        return *this;
    }

    void SetIdentity() {
        for (float& v : m) v = 0.0f;
        m[0] = m[4] = m[8] = 1.0f;
    }
    // Defined below so that the rigid bodies' products inline.
    Matrix3 operator*(const Matrix3& o) const;
    bool operator==(const Matrix3& o) const;
    bool operator!=(const Matrix3& o) const { return !(*this == o); }

    static Matrix3 Translation(float tx, float ty) {
        Matrix3 out;
        out.m[2] = tx;
        out.m[5] = ty;
        return out;
    }
    static Matrix3 Translation(const Vector2D& t) { return Translation(t.x, t.y); }
    // Counter-clockwise turn by degrees.
    static Matrix3 Rotation(float degrees);

    void Save(Core::File* file) const;
    void Load(Core::File* file);
};

Matrix3 operator*(const Matrix3& a, float s);
Matrix3 operator*(float s, const Matrix3& a);
// Transforms a point: translation included.
inline Point2D operator*(const Matrix3& a, const Point2D& p) {
    return Point2D(a.m[0] * p.x + a.m[1] * p.y + a.m[2], a.m[3] * p.x + a.m[4] * p.y + a.m[5]);
}
// Transforms a direction: the linear part plus m[6], m[7] (zero when affine).
inline Vector2D operator*(const Matrix3& a, const Vector2D& v) {
    return Vector2D(a.m[0] * v.x + a.m[1] * v.y + a.m[6], a.m[3] * v.x + a.m[4] * v.y + a.m[7]);
}

inline Matrix3 Matrix3::operator*(const Matrix3& o) const {
    Matrix3 out;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m[r * 3 + c] = m[r * 3] * o.m[c] + m[r * 3 + 1] * o.m[3 + c] + m[r * 3 + 2] * o.m[6 + c];
        }
    }
    return out;
}

// Writes the inverse of source into destination; leaves destination alone
// when the determinant is within the near-zero tolerance.
inline void Inverse(const Matrix3& source, Matrix3& destination) {
    const float* s = source.m;
    const float det = s[0] * (s[8] * s[4] - s[7] * s[5]) - s[1] * (s[8] * s[3] - s[5] * s[6]) +
                      s[2] * (s[7] * s[3] - s[4] * s[6]);
    if (det > -kEpsilon && det < kEpsilon) return;
    // Built aside so that inverting a matrix into itself is safe too.
    Matrix3 adj;
    adj.m[0] = s[4] * s[8] - s[5] * s[7];
    adj.m[1] = s[2] * s[7] - s[1] * s[8];
    adj.m[2] = s[1] * s[5] - s[2] * s[4];
    adj.m[3] = s[5] * s[6] - s[3] * s[8];
    adj.m[4] = s[0] * s[8] - s[2] * s[6];
    adj.m[5] = s[2] * s[3] - s[0] * s[5];
    adj.m[6] = s[3] * s[7] - s[4] * s[6];
    adj.m[7] = s[1] * s[6] - s[0] * s[7];
    adj.m[8] = s[0] * s[4] - s[1] * s[3];
    const float inv = 1.0f / det;
    for (int i = 0; i < 9; ++i) destination.m[i] = adj.m[i] * inv;
}

} // namespace Math
