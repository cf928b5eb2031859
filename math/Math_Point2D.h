#pragma once

#include "math/Math_Classification.h"
#include "math/Math_Vector2D.h"

namespace Core {
class File;
}

namespace Math {

class Circle2D;
class Line2D;

// A 2D position. Shares the layout and arithmetic of Vector2D; point minus
// point gives the vector between them and point plus vector moves the point.
class Point2D : public Vector2D {
public:
    Point2D() {}
    Point2D(float x_, float y_) : Vector2D(x_, y_) {}
    Point2D(const Vector2D& v) : Vector2D(v) {}
    Point2D(const Point2D& o) : Vector2D(o.x, o.y) {}
    Point2D& operator=(const Point2D& o) {
        x = o.x;
        y = o.y;
        return *this;
    }
    ~Point2D() {}

    Point2D operator-() const { return Point2D(-x, -y); }
    Point2D operator+(const Vector2D& v) const { return Point2D(x + v.x, y + v.y); }
    Point2D operator-(const Vector2D& v) const { return Point2D(x - v.x, y - v.y); }
    Point2D operator*(float s) const { return Point2D(x * s, y * s); }

    float Distance(const Point2D& o) const {
        const float dx = x - o.x;
        const float dy = y - o.y;
        const float sum = dx * dx + dy * dy;
        return std::sqrt(sum);
    }
    // INSIDE, OUTSIDE, or INTERSECTING when exactly on the circle.
    // Defined beside Circle2D, whose fields it reads.
    Classification ClassifyToCircle(const Circle2D& circle) const;
    // Distance to the line through q with direction v; the foot of the
    // perpendicular goes to foot. A zero direction measures to q itself.
    float DistanceToLine(const Point2D& q, const Vector2D& v, Point2D& foot) const {
        const float d2 = v.x * v.x + v.y * v.y;
        if (d2 == 0.0f) {
            // No line to project on: the nearest point is the one given.
            foot = q;
            return Distance(foot);
        }
        const float t = v.x * (x - q.x) + v.y * (y - q.y);
        foot = Point2D(v.x / d2 * t + q.x, v.y / d2 * t + q.y);
        return Distance(foot);
    }
    // As above; with a zero direction the foot is left as passed in. Defined
    // beside Line2D, whose fields it reads.
    float DistanceToLine(const Line2D& line, Point2D& foot) const;

    void Save(Core::File* file) const;
    void Load(Core::File* file);
};

// Defined here so that callers in other files inline them.
inline Vector2D operator-(const Point2D& a, const Point2D& b) { return Vector2D(a.x - b.x, a.y - b.y); }
inline Point2D operator*(float s, const Point2D& p) { return Point2D(p.x * s, p.y * s); }
inline Point2D operator/(const Point2D& p, float s) { return Point2D(p.x / s, p.y / s); }
inline bool operator!=(const Point2D& a, const Point2D& b) { return a.x != b.x || a.y != b.y; }

} // namespace Math
