#include "math/Math_Vector2D.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_Classification.h"

namespace Math {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr float kSnap = 0.0001f;

// Values strictly within 0.0001 of zero become exactly 0, so a tiny residue such as cos 90° yields
// a clean (0, 1).
float SnapToZero(float c) {
    if ((c > -kSnap && c < 0.0f) || (c > 0.0f && c < kSnap)) {
        return 0.0f;
    }
    return c;
}
} // namespace

float ArcSine(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }

float VectorToAngle(const Vector2D& v) {
    // A vector that is only nearly unit can push x past +-1, where acos has no value.
    double c = v.x;
    if (c > 1.0) c = 1.0;
    if (c < -1.0) c = -1.0;
    // acos gives an angle in [0, 180], and a negative y maps it to 360 minus that angle. Example:
    // (0, -1) gives 90 and then 270.
    float degrees = static_cast<float>(std::acos(c) * 180.0 / kPi);
    if (v.y < 0.0f) {
        degrees = 360.0f - degrees;
    }
    return degrees;
}

Vector2D AngleToVector(float degrees) {
    const float radians = static_cast<float>(degrees * kPi / 180.0);
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    return Vector2D(SnapToZero(c), SnapToZero(s));
}

Core::File& operator<<(Core::File& file, const Vector2D& v) {
    file << v.x;
    file << v.y;
    return file;
}

Core::File& operator>>(Core::File& file, Vector2D& v) {
    file >> v.x;
    file >> v.y;
    return file;
}

Vector2D Rotate(const Vector2D& v, float degrees) {
    const float length = v.Length();
    // The turn is added to the atan2 angle and the vector is rebuilt from its length, so a zero
    // vector stays zero.
    const float angle = std::atan2(v.y, v.x) + DegToRad(degrees);
    return Vector2D(length * std::cos(angle), length * std::sin(angle));
}

float Atan2(float y, float x) { return std::atan2(y, x); }

} // namespace Math
