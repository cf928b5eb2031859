#pragma once

// Helpers shared by the 2D shape classifications.

#include <cmath>

#include "math/Math_Classification.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Math {
namespace Geometry2D {

inline float Cross(const Vector2D& u, const Vector2D& v) { return u.x * v.y - u.y * v.x; }

inline bool InUnitRange(float t) { return t >= 0.0f && t <= 1.0f; }

inline bool WithinEpsilon(float v) { return v >= -kEpsilon && v <= kEpsilon; }

// Parameter of point p on the line origin + s * dir, measured along x unless
// the direction is nearly vertical.
inline float ParameterAlong(const Point2D& p, const Point2D& origin, const Vector2D& dir) {
    if (dir.x >= kEpsilon || dir.x <= -kEpsilon) {
        return (p.x - origin.x) / dir.x;
    }
    return (p.y - origin.y) / dir.y;
}

inline Point2D PointAt(const Point2D& origin, const Vector2D& dir, float t) {
    return Point2D(origin.x + t * dir.x, origin.y + t * dir.y);
}

// Coefficients of |origin + t * dir - center|^2 = radius^2, each stage in float.
struct Quadratic {
    float qa;
    float qb;
    float qc;
    float discriminant;
};

inline Quadratic CircleQuadratic(const Point2D& origin, const Vector2D& dir, const Point2D& center,
                                 float radius) {
    Quadratic q;
    const float fx = origin.x - center.x;
    const float fy = origin.y - center.y;
    q.qa = dir.x * dir.x + dir.y * dir.y;
    q.qb = 2.0f * (dir.x * fx + dir.y * fy);
    float c = origin.x * origin.x;
    c = c - 2.0f * origin.x * center.x;
    c = c + center.x * center.x;
    c = c + origin.y * origin.y;
    c = c - 2.0f * origin.y * center.y;
    c = c + center.y * center.y;
    c = c - radius * radius;
    q.qc = c;
    q.discriminant = q.qb * q.qb - 4.0f * q.qa * q.qc;
    return q;
}

// Angle in degrees between two directions, 0 to 180; 0 when either is zero.
inline float AngleBetweenDirections(const Vector2D& a, const Vector2D& b) {
    const Vector2D p = Normalized(a);
    const Vector2D q = Normalized(b);
    const float lengths = p.Length() * q.Length();
    if (lengths == 0.0f) return 0.0f;
    float cosine = Dot(p, q) / lengths;
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    return RadToDeg(static_cast<float>(std::acos(static_cast<double>(cosine))));
}

} // namespace Geometry2D
} // namespace Math
