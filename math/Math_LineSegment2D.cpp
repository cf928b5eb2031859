/*
 * Classifies the segment A to B against segments, rays, lines and circles, and also holds
 * Circle2D's segment test and Ray2D's ray test. Non-parallel cases solve for crossing parameters
 * with 2D cross products and check each against its shape's range: 0 to 1 on a segment, at least 0
 * on a ray. Nearly parallel cases first check whether the shapes share a line, then place
 * endpoints along the other shape with ParameterAlong. Circle tests keep roots of CircleQuadratic
 * that fall within 0 to 1. Save and Load use the same order: A then B, as x, y pairs.
 */
#include "math/Math_LineSegment2D.h"

#include <cmath>

#include "core/Core_File.h"

#include "math/Math_Circle2D.h"
#include "math/Math_Geometry2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_Ray2D.h"
#include "math/Math_ScriptBridge.h"

namespace Math {

using namespace Geometry2D;

namespace {

// The collinear placement shared by both segment classifications: the shorter
// segment's ends as parameters on the longer one.
struct Placement {
    // Parameters of the shorter segment's A and B along the longer one: 0 at longer.A, 1 at
    // longer.B.
    float s1;
    float s2;
    // Point into Place's arguments, so they are only valid while those segments live.
    const LineSegment2D* shorter;
    const LineSegment2D* longer;
};

// On equal lengths self counts as the shorter. For self (0,0)-(4,0) and other (1,0)-(2,0), s1 is
// 0.25 and s2 is 0.5.
Placement Place(const LineSegment2D& self, const LineSegment2D& other) {
    const Vector2D d = self.B - self.A;
    const Vector2D e = other.B - other.A;
    Placement p;
    if (e.Length() < d.Length()) {
        p.s1 = ParameterAlong(other.A, self.A, d);
        p.s2 = ParameterAlong(other.B, self.A, d);
        p.shorter = &other;
        p.longer = &self;
    } else {
        p.s1 = ParameterAlong(self.A, other.A, e);
        p.s2 = ParameterAlong(self.B, other.A, e);
        p.shorter = &self;
        p.longer = &other;
    }
    return p;
}

// Non-parallel case: the parameters of the crossing on both segments.
bool Crossing(const LineSegment2D& self, const LineSegment2D& other, float c, float& t) {
    // t is the parameter on self and u on other; c must be nonzero, which both callers check.
    const Vector2D d = self.B - self.A;
    const Vector2D e = other.B - other.A;
    const Vector2D w = other.A - self.A;
    // For self (0,0)-(2,0) and other (1,-1)-(1,1), c is 4 and t and u are both 0.5, a crossing at
    // (1,0).
    t = Cross(w, e) / c;
    const float u = Cross(w, d) / c;
    return InUnitRange(t) && InUnitRange(u);
}

} // namespace

void LineSegment2D::Save(Core::File* file) const { *file << A.x << A.y << B.x << B.y; }

void LineSegment2D::Load(Core::File* file) { *file >> A.x >> A.y >> B.x >> B.y; }

void LineSegment2D::PushToScript(lua_State* state) { PushUserdata(state, this, "LineSegment2D"); }

Classification LineSegment2D::ClassifyToLineSegment(const LineSegment2D& other, Point2D& point,
                                                    LineSegment2D& overlap) const {
    const Vector2D d = B - A;
    const Vector2D e = other.B - other.A;
    const float c = Cross(d, e);
    if (c > kEpsilon || c < -kEpsilon) {
        float t;
        if (!Crossing(*this, other, c, t)) return NOT_INTERSECTING;
        point = PointAt(A, d, t);
        return INTERSECTING;
    }

    // Nearly parallel lines within a unit of each other count as one line.
    const float offset = Cross(other.A - A, d);
    if (offset < -1.0f || offset > 1.0f) return PARALLEL;

    const Placement p = Place(*this, other);
    // For parallel directions the dot product is zero only when a segment has no length.
    const float g = Dot(d, e);
    if (g == 0.0f) return COLLINEAR_APART;
    const bool in1 = InUnitRange(p.s1);
    const bool in2 = InUnitRange(p.s2);
    const LineSegment2D& S = *p.shorter;
    const LineSegment2D& L = *p.longer;
    if (in1 && in2) {
        overlap = S;
    } else if (in1) {
        // Only S.A lies on L, so the overlap runs from S.A to L's end in S's direction. L
        // (0,0)-(4,0) and S (3,0)-(6,0) give (3,0)-(4,0).
        overlap = LineSegment2D(S.A, g > 0.0f ? L.B : L.A);
    } else if (in2) {
        overlap = LineSegment2D(S.B, g > 0.0f ? L.A : L.B);
    } else {
        // The shorter segment cannot span the longer, so both ends outside means both lie off one
        // end.
        return COLLINEAR_APART;
    }
    return OVERLAPPING;
}

// Same cases as ClassifyToLineSegment without outputs. Collinearity here needs an exactly zero
// cross, and there is no zero-length check.
Classification ClassifySegments(const LineSegment2D& a, const LineSegment2D& b) {
    const Vector2D d = a.B - a.A;
    const Vector2D e = b.B - b.A;
    const float c = Cross(d, e);
    if (c > kEpsilon || c < -kEpsilon) {
        float t;
        return Crossing(a, b, c, t) ? INTERSECTING : NOT_INTERSECTING;
    }
    if (Cross(b.A - a.A, d) != 0.0f) return PARALLEL;
    const Placement p = Place(a, b);
    if (InUnitRange(p.s1) || InUnitRange(p.s2)) return OVERLAPPING;
    return COLLINEAR_APART;
}

Classification LineSegment2D::ClassifyToRay(const Ray2D& ray, Point2D& point, LineSegment2D& overlap) const {
    const Vector2D d = B - A;
    const Vector2D& e = ray.direction;
    const Point2D& P = ray.origin;
    const float c = Cross(d, e);
    if (c > kEpsilon || c < -kEpsilon) {
        const Vector2D w = P - A;
        const float t = Cross(w, e) / c;
        const float u = Cross(w, d) / c;
        // u is the ray's parameter and only needs to be non-negative; t must stay on the segment.
        if (u >= 0.0f && InUnitRange(t)) {
            point = PointAt(A, d, t);
            return INTERSECTING;
        }
        return NOT_INTERSECTING;
    }
    if (Cross(P - A, d) != 0.0f) return PARALLEL;

    // Positions of A and B along the ray from P; positive means ahead of the origin.
    const float p1 = ParameterAlong(A, P, e);
    const float p2 = ParameterAlong(B, P, e);
    if (p1 <= 0.0f) {
        if (p2 > 0.0f) {
            // For ray (0,0) + s(1,0) and segment (-2,0)-(3,0), p1 is -2 and p2 is 3, so the
            // overlap is (3,0)-(0,0).
            overlap = LineSegment2D(B, P);
            return OVERLAPPING;
        }
        // Both ends at or behind the origin: they can meet only at the origin itself.
        if (p1 == 0.0f) {
            point = A;
            return INTERSECTING;
        }
        if (p2 == 0.0f) {
            point = B;
            return INTERSECTING;
        }
        return COLLINEAR_APART;
    }
    // A is ahead: if B is behind, the overlap stops at the origin, otherwise it is the whole
    // segment.
    overlap = p2 < 0.0f ? LineSegment2D(A, P) : LineSegment2D(A, B);
    return OVERLAPPING;
}

Classification LineSegment2D::ClassifyToLine(const Line2D& line, Point2D& point) const {
    const Vector2D d = B - A;
    const Vector2D& e = line.direction;
    const float c = Cross(d, e);
    if (WithinEpsilon(c)) {
        // The line is unbounded, so only t, on the segment, is range-checked.
        return Cross(d, line.point - A) != 0.0f ? PARALLEL : OVERLAPPING;
    }
    const float t = Cross(line.point - A, e) / c;
    if (!InUnitRange(t)) return NOT_INTERSECTING;
    point = PointAt(A, d, t);
    return INTERSECTING;
}

Classification LineSegment2D::ClassifyToCircle(const Circle2D& circle, Point2D& first, Point2D& second) const {
    const Vector2D d = B - A;
    const Quadratic q = CircleQuadratic(A, d, circle.center, circle.radius);
    if (q.discriminant < 0.0f) return NOT_INTERSECTING;
    // With an exactly zero discriminant, the touch point still has to fall within the segment.
    if (q.discriminant == 0.0f) {
        const float t = -q.qb / (2.0f * q.qa);
        if (!InUnitRange(t)) return NOT_INTERSECTING;
        first = PointAt(A, d, t);
        return TANGENT;
    }
    const float root = std::sqrt(q.discriminant);
    // For A (-2,0), B (2,0) and a unit circle at the origin, qa is 16, qb is -16 and qc is 3, so
    // t1 is 0.25 and t2 is 0.75, giving (-1,0) and (1,0).
    const float t1 = (-q.qb - root) / (2.0f * q.qa);
    const float t2 = (root - q.qb) / (2.0f * q.qa);
    if (InUnitRange(t1)) {
        first = PointAt(A, d, t1);
        if (InUnitRange(t2)) {
            second = PointAt(A, d, t2);
            return TWO_POINTS;
        }
        // Only the first root is on the segment, so the other crossing falls beyond B.
        return ONE_POINT;
    }
    if (InUnitRange(t2)) {
        first = PointAt(A, d, t2);
        return ONE_POINT;
    }
    return NOT_INTERSECTING;
}

bool LineSegment2D::Tangent(const Circle2D& circle, Point2D& point) const {
    const Vector2D d = B - A;
    const Quadratic q = CircleQuadratic(A, d, circle.center, circle.radius);
    // Accepts a discriminant within kEpsilon, while ClassifyToCircle needs it to be exactly zero.
    if (!WithinEpsilon(q.discriminant)) return false;
    const float t = -q.qb / (2.0f * q.qa);
    if (!InUnitRange(t)) return false;
    point = PointAt(A, d, t);
    return true;
}

bool LineSegment2D::Perpendicular(const LineSegment2D& other) const {
    // Uses unnormalized directions, so the tolerance shrinks as the segments grow.
    return WithinEpsilon(Dot(B - A, other.B - other.A));
}

bool LineSegment2D::Parallel(const LineSegment2D& other) const {
    return WithinEpsilon(Cross(B - A, other.B - other.A));
}

bool LineSegment2D::Alligned(const LineSegment2D& other) const {
    // Parallel uses the tolerance, but other.A must lie exactly on this segment's line.
    return Parallel(other) && Cross(B - A, other.A - A) == 0.0f;
}

float LineSegment2D::AngleBetween(const LineSegment2D& other) const {
    Vector2D d = B - A;
    Vector2D e = other.B - other.A;
    d.Normalize();
    e.Normalize();
    const float lengths = d.Length() * e.Length();
    // A segment without length has no direction to measure against.
    if (lengths == 0.0f) return 0.0f;
    float cosine = Dot(d, e) / lengths;
    if (cosine > 1.0f) cosine = 1.0f;
    if (cosine < -1.0f) cosine = -1.0f;
    // The result is in radians, 0 to pi; Line2D::AngleBetween reports degrees.
    return static_cast<float>(std::acos(static_cast<double>(cosine)));
}

// Circle2D's segment test is the segment's own, seen from the circle.
Classification Circle2D::ClassifyToLineSegment(const LineSegment2D& segment, Point2D& first,
                                               Point2D& second) const {
    // The points are filled under the segment's rules, including ONE_POINT.
    return segment.ClassifyToCircle(*this, first, second);
}

// Ray2D's ray test lives here: an overlap of two rays can be a segment.
Classification Ray2D::ClassifyToRay(const Ray2D& other, Point2D& point, LineSegment2D& segment,
                                    Ray2D& ray) const {
    const Vector2D& d1 = direction;
    const Vector2D& d2 = other.direction;
    const float c = Cross(d1, d2);
    if (c > kEpsilon || c < -kEpsilon) {
        const Vector2D w = other.origin - origin;
        // s is the parameter on this ray and u on the other; both must be non-negative.
        const float s = Cross(w, d2) / c;
        const float u = Cross(w, d1) / c;
        if (s >= 0.0f && u >= 0.0f) {
            point = PointAt(origin, d1, s);
            return INTERSECTING;
        }
        return NOT_INTERSECTING;
    }
    if (Cross(d1, other.origin - origin) != 0.0f) return PARALLEL;

    // a places this origin along the other ray, and b places the other origin along this one. Both
    // at most 0 means the rays point away from each other.
    const float a = ParameterAlong(origin, other.origin, d2);
    const float b = ParameterAlong(other.origin, origin, d1);
    if (a <= 0.0f && b <= 0.0f) {
        if (a == 0.0f) {
            point = origin;
            return INTERSECTING;
        }
        if (b == 0.0f) {
            point = other.origin;
            return INTERSECTING;
        }
        return COLLINEAR_APART;
    }
    // Equal unit directions reach exactly 1. The ray ahead lies inside the other, so a > 0 keeps
    // *this.
    if (Dot(d1, d2) == 1.0f) {
        ray = a > 0.0f ? *this : other;
        return OVERLAP_RAY;
    }
    // Facing rays overlap between their origins. From (0,0) along (1,0) and from (5,0) along
    // (-1,0), a is 5 and the segment is (0,0)-(5,0).
    segment = LineSegment2D(origin, other.origin);
    return OVERLAP_SEGMENT;
}

} // namespace Math
