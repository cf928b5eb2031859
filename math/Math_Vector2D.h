#pragma once

#include <cmath>

#include "math/Math_Classification.h"

namespace Core {
class File;
}

namespace Math {

// A 2D direction, offset or velocity; y points up.
class Vector2D {
public:
    float x;
    float y;

    Vector2D() : x(0.0f), y(0.0f) {}
    Vector2D(float x_, float y_) : x(x_), y(y_) {}

    Vector2D operator-() const { return Vector2D(-x, -y); }
    Vector2D operator+(const Vector2D& o) const { return Vector2D(x + o.x, y + o.y); }
    Vector2D operator-(const Vector2D& o) const { return Vector2D(x - o.x, y - o.y); }
    Vector2D& operator+=(const Vector2D& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2D& operator-=(const Vector2D& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2D operator*(float s) const { return Vector2D(x * s, y * s); }

    bool operator==(const Vector2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2D& o) const { return x != o.x || y != o.y; }

    float Length() const {
        const float sum = x * x + y * y;
        return std::sqrt(sum);
    }
    // Scales to unit length unless the length is below the near-zero tolerance.
    void Normalize() {
        const float length = Length();
        if (length <= -kEpsilon || length >= kEpsilon) {
            x /= length;
            y /= length;
        }
    }
    float Dot(const Vector2D& o) const { return x * o.x + y * o.y; }
};

// The small operations are defined here so that callers in other files
// inline them; the arithmetic is the same either way.
inline Vector2D operator*(float s, const Vector2D& v) { return Vector2D(v.x * s, v.y * s); }
inline Vector2D operator/(const Vector2D& v, float s) { return Vector2D(v.x / s, v.y / s); }

// Unit copy of v; only an exactly zero vector stays (0, 0).
inline Vector2D Normalized(const Vector2D& v) {
    Vector2D result;
    const float length = v.Length();
    if (length != 0.0f) {
        result.x = v.x / length;
        result.y = v.y / length;
    }
    return result;
}
inline float Dot(const Vector2D& a, const Vector2D& b) { return a.x * b.x + a.y * b.y; }

// True when target - tolerance <= value <= target + tolerance.
inline bool IsNear(float value, float target, float tolerance) {
    return target - tolerance <= value && value <= target + tolerance;
}
// The larger of a and b; b when they are equal.
inline float Max(float a, float b) { return a > b ? a : b; }
// asin in radians.
float ArcSine(float x);
// Angle in degrees in [0, 360) of a unit vector.
float VectorToAngle(const Vector2D& v);
// Unit vector of an angle in degrees; components within 0.0001 of zero become 0.
Vector2D AngleToVector(float degrees);

// x then y as 4-byte floats; also used for points.
Core::File& operator<<(Core::File& file, const Vector2D& v);
Core::File& operator>>(Core::File& file, Vector2D& v);

// The vector of the same length turned by degrees (counter-clockwise).
Vector2D Rotate(const Vector2D& v, float degrees);

float Atan2(float y, float x);
inline float RadToDeg(float radians) { return radians * 57.29578f; }
inline float DegToRad(float degrees) { return degrees * 0.017453292f; }

} // namespace Math
