/*
 * Out-of-line parts of the row-major 3x3 transform: exact equality, building a rotation, scaling
 * by a number, and writing or reading the nine floats in index order.
 */
#include "math/Math_Matrix3.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_Classification.h"

namespace Math {

bool Matrix3::operator==(const Matrix3& o) const {
    for (int i = 0; i < 9; ++i) {
        if (m[i] != o.m[i]) return false;
    }
    return true;
}

Matrix3 Matrix3::Rotation(float degrees) {
    const float r = DegToRad(degrees);
    const float c = static_cast<float>(std::cos(static_cast<double>(r)));
    const float s = static_cast<float>(std::sin(static_cast<double>(r)));
    Matrix3 out;
    out.m[0] = c;
    // At 90 degrees c is near 0 and s is 1, so (1, 0) maps to about (0, 1).
    out.m[1] = -s;
    out.m[3] = s;
    out.m[4] = c;
    return out;
}

void Matrix3::Save(Core::File* file) const {
    for (float v : m) *file << v;
}

void Matrix3::Load(Core::File* file) {
    for (float& v : m) *file >> v;
}

Matrix3 operator*(const Matrix3& a, float s) {
    Matrix3 out;
    // Scales all nine entries, the translation and m[8] included.
    for (int i = 0; i < 9; ++i) out.m[i] = a.m[i] * s;
    return out;
}

Matrix3 operator*(float s, const Matrix3& a) { return a * s; }

} // namespace Math
