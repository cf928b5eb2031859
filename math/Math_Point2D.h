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
    Point2D& operator=(const Point2D& o);
    ~Point2D() {}

    Point2D operator-() const { return Point2D(-x, -y); }
    Point2D operator+(const Vector2D& v) const { return Point2D(x + v.x, y + v.y); }
    Point2D operator-(const Vector2D& v) const { return Point2D(x - v.x, y - v.y); }
    Point2D operator*(float s) const { return Point2D(x * s, y * s); }

    float Distance(const Point2D& o) const;
    // INSIDE, OUTSIDE, or INTERSECTING when exactly on the circle.
    Classification ClassifyToCircle(const Circle2D& circle) const;
    // Distance to the line through q with direction v; the foot of the
    // perpendicular goes to foot. A zero direction measures to q itself.
    float DistanceToLine(const Point2D& q, const Vector2D& v, Point2D& foot) const;
    // As above; with a zero direction the foot is left as passed in.
    float DistanceToLine(const Line2D& line, Point2D& foot) const;

    void Save(Core::File* file) const;
    void Load(Core::File* file);
};

Vector2D operator-(const Point2D& a, const Point2D& b);
Point2D operator*(float s, const Point2D& p);
Point2D operator/(const Point2D& p, float s);
bool operator!=(const Point2D& a, const Point2D& b);

} // namespace Math
