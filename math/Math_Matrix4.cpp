/*
 * Implements the column-major 4x4 matrix: products, transpose, determinant and inverse, plus
 * builders for scale, translation, rotation about z and two projections. Determinant and inversion
 * share one cofactor path: Minor reads elements through At, Cofactor signs them, and
 * ScaledAdjugate transposes the cofactors and divides by the determinant. Invert keeps an exactly
 * singular matrix, while the free Inverse returns a copy when the determinant is within kEpsilon
 * of zero. Files hold the sixteen floats as one raw block.
 */
#include "math/Math_Matrix4.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_Float4.h"
#include "math/Math_Classification.h"
#include "math/Math_Vector2D.h"
#include "math/Math_Vector3D.h"
#include "math/Math_Vector4D.h"

namespace Math {

namespace {

// Used only by Perspective, which works in double before narrowing.
constexpr double kDegToRadExact = 0.017453292519943295;

// Column-major lookup: row 1, column 2 is m[9].
inline float At(const Matrix4& a, int row, int col) { return a.m[col * 4 + row]; }

// Determinant of the 3x3 matrix left when row and col are removed.
float Minor(const Matrix4& a, int row, int col) {
    int rows[3];
    int cols[3];
    // Collects the three kept indices in ascending order; removing row 1 gives rows {0, 2, 3}.
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != row) rows[n++] = i;
    }
    for (int i = 0, n = 0; i < 4; ++i) {
        if (i != col) cols[n++] = i;
    }
    const float a00 = At(a, rows[0], cols[0]), a01 = At(a, rows[0], cols[1]), a02 = At(a, rows[0], cols[2]);
    const float a10 = At(a, rows[1], cols[0]), a11 = At(a, rows[1], cols[1]), a12 = At(a, rows[1], cols[2]);
    const float a20 = At(a, rows[2], cols[0]), a21 = At(a, rows[2], cols[1]), a22 = At(a, rows[2], cols[2]);
    return a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) + a02 * (a10 * a21 - a11 * a20);
}

float Cofactor(const Matrix4& a, int row, int col) {
    const float minor = Minor(a, row, col);
    // Checkerboard sign: an odd row + col negates the minor.
    return ((row + col) & 1) ? -minor : minor;
}

// Adjugate scaled by 1 / det.
Matrix4 ScaledAdjugate(const Matrix4& a, float det) {
    const float inv = 1.0f / det;
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Row and column are swapped here, which makes this the transpose of the cofactor
            // matrix; with the 1 / det scale that is the inverse.
            out.m[c * 4 + r] = Cofactor(a, c, r) * inv;
        }
    }
    return out;
}

void SetZero(Matrix4& a) {
    for (float& v : a.m) v = 0.0f;
}

} // namespace

Matrix4::Matrix4() { SetIdentity(); }

void Matrix4::SetIdentity() {
    SetZero(*this);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

Matrix4 Matrix4::Identity() { return Matrix4(); }

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    // Lane r of column c is m[r] * o[4c] + m[4 + r] * o[4c + 1] + m[8 + r] *
    // o[4c + 2] + m[12 + r] * o[4c + 3], summed left to right.
    using Float4::Splat;
    using Float4::Vec;
    // The four columns of this matrix; column c of the result is their sum weighted by column c of
    // o.
    const Vec a0 = Float4::Load(m), a1 = Float4::Load(m + 4), a2 = Float4::Load(m + 8), a3 = Float4::Load(m + 12);
    Matrix4 out;
    for (int c = 0; c < 4; ++c) {
        const float* b = o.m + c * 4;
        Float4::Store(out.m + c * 4, a0 * Splat(b[0]) + a1 * Splat(b[1]) + a2 * Splat(b[2]) + a3 * Splat(b[3]));
    }
    return out;
}

bool Matrix4::operator==(const Matrix4& o) const {
    for (int i = 0; i < 16; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

void Matrix4::Transpose() {
    for (int r = 0; r < 4; ++r) {
        for (int c = r + 1; c < 4; ++c) {
            const float t = m[c * 4 + r];
            m[c * 4 + r] = m[r * 4 + c];
            m[r * 4 + c] = t;
        }
    }
}

// Expands along row 0, whose elements sit at m[0], m[4], m[8] and m[12] in column-major order.
float Matrix4::Determinant() const {
    return m[0] * Minor(*this, 0, 0) - m[4] * Minor(*this, 0, 1) + m[8] * Minor(*this, 0, 2) -
           m[12] * Minor(*this, 0, 3);
}

void Matrix4::Invert() {
    const float det = Determinant();
    // Only an exact zero is skipped, so a nearly singular matrix is still inverted.
    if (det == 0.0f) return;
    *this = ScaledAdjugate(*this, det);
}

Matrix4 Matrix4::Scale(float sx, float sy, float sz) {
    Matrix4 out;
    out.m[0] = sx;
    out.m[5] = sy;
    out.m[10] = sz;
    return out;
}

Matrix4 Matrix4::Translation(float x, float y, float z) {
    Matrix4 out;
    out.m[12] = x;
    out.m[13] = y;
    out.m[14] = z;
    return out;
}

Matrix4 Matrix4::RotationZ(float degrees) {
    Matrix4 out;
    MakeRotationZ(out, degrees);
    return out;
}

void Matrix4::MakeRotationZ(Matrix4& out, float degrees) {
    const float r = DegToRad(degrees);
    const float c = static_cast<float>(std::cos(static_cast<double>(r)));
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    SetZero(out);
    out.m[0] = c;
    out.m[1] = s;
    out.m[4] = -s;
    out.m[5] = c;
    out.m[10] = 1.0f;
    out.m[15] = 1.0f;
}

Matrix4 Matrix4::Perspective(float fovy, float aspect, float zNear, float zFar) {
    // e is the tangent of half the vertical field of view; fovy 90 gives e = 1, and with aspect 2
    // then m[0] = 0.5 and m[5] = 1.
    const double e = std::tan(fovy * 0.5 * kDegToRadExact);
    Matrix4 out;
    SetZero(out);
    out.m[0] = static_cast<float>((1.0 / e) / aspect);
    out.m[5] = static_cast<float>(1.0 / e);
    // With zNear 1 and zFar 3, m[10] = 4 / -2 = -2 and m[14] = 6 / -2 = -3; zNear equal to zFar
    // divides by zero.
    out.m[10] = (zNear + zFar) / (zNear - zFar);
    out.m[14] = zNear * (zFar * 2.0f) / (zNear - zFar);
    // Row 3, column 2: the result's w becomes -z.
    out.m[11] = -1.0f;
    return out;
}

Matrix4 Matrix4::Orthographic(float left, float right, float bottom, float top) {
    Matrix4 out;
    SetZero(out);
    out.m[0] = 2.0f / (right - left);
    // Maps left to -1 and right to 1: left 0, right 4 gives scale 0.5 and offset -1.
    out.m[12] = (right + left) / (left - right);
    out.m[5] = 2.0f / (top - bottom);
    out.m[13] = (top + bottom) / (bottom - top);
    // z is only negated; there is no near or far range.
    out.m[10] = -1.0f;
    out.m[15] = 1.0f;
    return out;
}

Matrix4 operator*(const Matrix4& a, float s) {
    Matrix4 out;
    for (int i = 0; i < 16; ++i) out.m[i] = a.m[i] * s;
    return out;
}

Vector3D operator*(const Matrix4& a, const Vector3D& v) {
    return Vector3D(a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12],
                    a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13],
                    a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14]);
}

Vector4D operator*(const Matrix4& a, const Vector4D& v) {
    return Vector4D(a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
                    a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
                    a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
                    a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w);
}

Matrix4 Inverse(const Matrix4& a) {
    const float det = a.Determinant();
    if (det > -kEpsilon && det < kEpsilon) {
        return a;
    }
    return ScaledAdjugate(a, det);
}

Core::File& operator<<(Core::File& file, const Matrix4& a) {
    // Raw bytes of all sixteen floats, 64 bytes, in storage order.
    file.Write(a.m, sizeof(a.m));
    return file;
}

Core::File& operator>>(Core::File& file, Matrix4& a) {
    file.Read(a.m, sizeof(a.m));
    return file;
}

} // namespace Math
