#pragma once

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
    Vector2D& operator+=(const Vector2D& o);
    Vector2D& operator-=(const Vector2D& o);
    Vector2D operator*(float s) const { return Vector2D(x * s, y * s); }

    bool operator==(const Vector2D& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2D& o) const { return x != o.x || y != o.y; }

    float Length() const;
    // Scales to unit length unless the length is below the near-zero tolerance.
    void Normalize();
    float Dot(const Vector2D& o) const { return x * o.x + y * o.y; }
};

Vector2D operator*(float s, const Vector2D& v);
Vector2D operator/(const Vector2D& v, float s);

// Unit copy of v; only an exactly zero vector stays (0, 0).
Vector2D Normalized(const Vector2D& v);
float Dot(const Vector2D& a, const Vector2D& b);

// True when target - tolerance <= value <= target + tolerance.
bool IsNear(float value, float target, float tolerance);
// The larger of a and b; b when they are equal.
float Max(float a, float b);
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
float RadToDeg(float radians);
float DegToRad(float degrees);

} // namespace Math
