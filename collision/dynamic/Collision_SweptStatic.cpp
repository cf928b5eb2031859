// A moving object against one of the level's static line segments: its
// shapes are swept sub-step by sub-step, and the first sub-step with a
// contact fills one record of up to four points.
#include "collision/dynamic/Collision_DynamicObject.h"

#include <cmath>

#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Ray2D.h"

namespace Collision2D {

using namespace Swept;

namespace {

bool Crossing(const Math::LineSegment2D& seg, const Math::Point2D& origin,
              const Math::Vector2D& direction, Math::Point2D& point)
{
    Math::LineSegment2D overlap;
    return seg.ClassifyToRay(Math::Ray2D(origin, direction), point, overlap) == Math::INTERSECTING;
}

struct Crossed {
    bool set = false;
    float distance = 0.0f;
    float length = 0.0f;
    Math::Point2D point;
};

} // namespace

// What one sub-step of the sweep against a static segment S shares between
// the object's shapes: S with its direction d and front normal nS, the
// object's pose at the sub-step's start and end, and the record so far.
struct DynamicObject::StaticSegmentStep {
    StaticSegmentStep(const DynamicObject& object, float& nearest, StaticRecorder& record)
        : o(object), bound(nearest), rec(record)
    {
    }

    const DynamicObject& o;
    Math::LineSegment2D S;
    Math::Vector2D d;
    Math::Vector2D nS;
    float h = 0.0f;      // the sub-step's share of the frame
    float fi = 0.0f;     // its number, from 1
    float t0 = 0.0f;     // the frame's fraction at its start
    float t1 = 0.0f;     // and at its end
    Math::Point2D Pt0, Pt1;
    float toEnd = 0.0f;  // the share of the frame from t0 to its end
    float& bound;        // the shallowest overlap found at a sub-step's start
    StaticRecorder& rec;

    // Where q, on the object at the sub-step's start, is at the frame's end.
    Math::Point2D CarryToEnd(const Math::Point2D& q) const
    {
        return Pt0 + o.MovePointForward(q - Pt0, toEnd);
    }
    // The motion of a static point relative to the object over the sub-step.
    Math::Vector2D Relative(const Math::Point2D& Q, float& length) const
    {
        const Math::Vector2D q = Q - Pt1;
        Math::Vector2D w = o.MovePointBackward(q, h) - q;
        length = w.Length();
        w.Normalize();
        return w;
    }
};

// One of the object's segments over one sub-step: from `start` to its place
// at the sub-step's end, with front normal nM.
struct DynamicObject::MovingSegment {
    const StaticSegmentStep& step;
    Math::LineSegment2D start;
    Math::Vector2D nM;
    int32_t id;

    void Add(float t, const Math::Point2D& p, const Math::Vector2D& n, float pen) const
    {
        step.rec.Add(t, 1, &p, n, pen, id, true);
    }

    // 3a, 3b: a moving end point X (X1 at the sub-step's end, Xend at the
    // frame's end) along its path.
    void MovingEnd(const Math::Point2D& X, const Math::Point2D& X1, const Math::Point2D& Xend,
                   Crossed& c) const
    {
        const Math::LineSegment2D& S = step.S;
        const Math::Vector2D& nS = step.nS;
        Math::Vector2D w = X1 - X;
        const float D = w.Length();
        w.Normalize();
        if (!(Math::Dot(nS, w) <= 0.0f && Math::Dot(nM, w) >= 0.0f))
            return;
        Math::Point2D H;
        Math::LineSegment2D overlap;
        Math::Classification cls = Math::NOT_INTERSECTING;
        if (Sweeps(D))
            cls = S.ClassifyToRay(Math::Ray2D(X, w), H, overlap);
        if (cls == Math::INTERSECTING) {
            const float Y = (H - X).Length();
            if (D >= Y) {
                c.set = true;
                c.distance = Y;
                c.length = D;
                c.point = H;
                step.rec.found = true;
            }
        } else if (cls == Math::OVERLAPPING) {
            if (Math::Dot(S.A - X, S.B - X) < 0.0f)
                step.rec.AddAtEnd(X1, nS, Math::Dot(Xend - S.A, -nS), id, true);
        } else if (Crossing(S, X, nS, H)) {
            const float depth = (X - H).Length();
            if (step.bound >= depth) {
                step.bound = depth;
                Add(0.0f, H, nS, Math::Dot(Xend - H, -nS));
            }
        }
    }

    // 3c, 3d: a static end point Q against the moving segment; sideOk tells
    // whether Q lies beside the segment's span for a resting overlap.
    void StaticEnd(const Math::Point2D& Q, bool sideOk, Crossed& c) const
    {
        const Math::Vector2D& nS = step.nS;
        float R = 0.0f;
        const Math::Vector2D w = step.Relative(Q, R);
        Math::Point2D G;
        if (Math::Dot(nS, w) >= 0.0f && Math::Dot(nM, w) <= 0.0f && Sweeps(R) && Crossing(start, Q, w, G)) {
            const float C = (G - Q).Length();
            if (R >= C) {
                const float along = Math::Dot(w, step.d);
                if (along == 1.0f || along == -1.0f) {
                    step.rec.AddAtEnd(step.Pt0 + step.o.MovePointForward(G - step.Pt0, step.h), -nM,
                                      Math::Dot(step.CarryToEnd(G) - Q, nM), id, true);
                } else {
                    c.set = true;
                    c.distance = C;
                    c.length = R;
                    c.point = G;
                    step.rec.found = true;
                }
            }
        }
        if (c.set || !(Math::Dot(nS, w) >= 0.0f) || !sideOk)
            return;
        if (Crossing(start, Q, nM, G)) {
            const float depth = (G - Q).Length();
            if (step.bound >= depth) {
                step.bound = depth;
                Add(0.0f, Q, -nM, Math::Dot(step.CarryToEnd(G) - Q, nM));
            }
        }
    }
};

void DynamicObject::SweepSegmentPastStatic(const StaticSegmentStep& step, size_t j)
{
    const Math::Point2D& SA = step.S.A;
    const Math::Point2D& SB = step.S.B;
    const Math::Vector2D& nS = step.nS;
    const Math::LineSegment2D start = StartSegment(j, step.fi, step.t0);
    const Math::LineSegment2D end = PlaceSegment(j, step.t1);
    *stepLineSegments[j] = end;
    const Math::Point2D W = start.A, V = start.B;
    const Math::Point2D W1 = end.A, V1 = end.B;
    const Math::Point2D Aend = InterpolatePoint(localLineSegments[j]->A, 1.0f);
    const Math::Point2D Bend = InterpolatePoint(localLineSegments[j]->B, 1.0f);
    const Math::Vector2D u = Unit(V - W);
    const MovingSegment m{step, start, Math::Vector2D(-u.y, u.x), LineSegmentUserId(j)};
    const Math::Vector2D& nM = m.nM;

    Crossed endA, endB, staticA, staticB;
    m.MovingEnd(W, W1, Aend, endA);
    m.MovingEnd(V, V1, Bend, endB);
    if (!endA.set)
        m.StaticEnd(SB, Math::Dot(step.d, V - SB) < 0.0f, staticB);
    if (!endB.set)
        m.StaticEnd(SA, Math::Dot(step.d, W - SA) > 0.0f, staticA);

    // The nearest crossings make the record.
    auto endContact = [&](const Crossed& c, const Math::Point2D& Xend) {
        m.Add(c.distance / c.length, c.point, nS, Math::Dot(Xend - c.point, -nS));
    };
    auto staticContact = [&](const Crossed& c, const Math::Point2D& Q) {
        m.Add(c.distance / c.length, Q, -nM, Math::Dot(step.CarryToEnd(c.point) - Q, nM));
    };
    const Crossed* mark[4] = {&endA, &endB, &staticA, &staticB};
    // Where each crossing touches.
    const Math::Point2D at[4] = {endA.point, endB.point, SA, SB};
    auto one = [&](EndCrossing k) {
        if (k == kMovingA)
            endContact(endA, Aend);
        else if (k == kMovingB)
            endContact(endB, Bend);
        else
            staticContact(*mark[k], at[k]);
    };
    auto two = [&](EndCrossing first, EndCrossing second) {
        const Crossed& c = *mark[first];
        const float pen = first == kMovingA   ? Math::Dot(Aend - endA.point, -nS)
                          : first == kMovingB ? Math::Dot(Bend - endB.point, -nS)
                                              : Math::Dot(step.CarryToEnd(c.point) - SA, -nS);
        const Math::Point2D p[2] = {at[first], at[second]};
        step.rec.Add(c.distance / c.length, 2, p, nS, pen, m.id, true);
    };
    PickEndCrossings(endA, endB, staticA, staticB, one, two);
}

void DynamicObject::SweepCirclePastStatic(const StaticSegmentStep& step, size_t j)
{
    const Math::LineSegment2D& S = step.S;
    const Math::Point2D& SA = S.A;
    const Math::Point2D& SB = S.B;
    const Math::Vector2D& nS = step.nS;
    float& bound = step.bound;
    const Math::Point2D local = localCircles[j]->center;
    Math::Point2D C0, C1;
    const float r = StepCircle(j, step.fi, step.t0, step.t1, C0, C1);
    const Math::Point2D Cend = InterpolatePoint(local, 1.0f);
    const Math::Point2D Lend = Cend - nS * r;
    const int32_t id = CircleUserId(j);
    auto add = [&](float t, const Math::Point2D& p, const Math::Vector2D& n, float pen) {
        step.rec.Add(t, 1, &p, n, pen, id, false);
    };

    // The circle's lowest point towards S along its path.
    const Math::Point2D L = C0 - nS * r;
    Math::Vector2D w = C1 - C0;
    const float D = w.Length();
    w.Normalize();
    Math::Classification cls = Math::NOT_INTERSECTING;
    if (Math::Dot(nS, w) <= 0.0f) {
        Math::Point2D H;
        Math::LineSegment2D overlap;
        // A circle that stays put only checks whether it already
        // reaches behind the segment.
        cls = Sweeps(D) ? S.ClassifyToRay(Math::Ray2D(L, w), H, overlap) : Math::PARALLEL;
        if (cls == Math::INTERSECTING) {
            const float Y = (H - L).Length();
            if (D >= Y)
                add(Y / D, H, nS, Math::Dot(Lend - H, -nS));
        } else if (cls == Math::OVERLAPPING) {
            const float YA = (SA - L).Length(), YB = (SB - L).Length();
            const float Y = YA < YB ? YA : YB;
            if (D >= Y)
                add(Y / D, L, Unit(C0 - L), 0.0f);
        } else if (Crossing(S, L, nS, H)) {
            const float depth = (L - H).Length();
            if (bound > depth) {
                bound = depth;
                Math::Point2D foot;
                add(0.0f, L, nS, Lend.DistanceToLine(SA, step.d, foot));
            }
        }
    }
    if (cls != Math::NOT_INTERSECTING)
        return;

    // Else S's end points, followed relative to the circle.
    const Math::Circle2D start(C0, r);
    const Math::Point2D ends[2] = {SA, SB};
    float hitDistance[2] = {kNoCrossing, kNoCrossing};
    float length[2] = {0.0f, 0.0f};
    Math::Vector2D dir[2];
    for (int e = 0; e < 2; ++e) {
        dir[e] = step.Relative(ends[e], length[e]);
        if (!(Math::Dot(nS, dir[e]) >= 0.0f) || !Sweeps(length[e]))
            continue;
        Math::Point2D first, second;
        const Math::Classification c = Math::Ray2D(ends[e], dir[e]).ClassifyToCircle(start, first, second);
        if (c == Math::ONE_POINT || c == Math::TWO_POINTS)
            hitDistance[e] = (first - ends[e]).Length();
    }
    const int e = hitDistance[1] > hitDistance[0] ? 0 : 1;
    const Math::Point2D& Q = ends[e];
    if (hitDistance[e] <= length[e]) {
        const float tau = hitDistance[e] / length[e];
        const Math::Vector2D n = Unit(C0 + (C1 - C0) * tau - Q);
        add(tau, Q, n, Math::Dot((Cend - n * r) - Q, -n));
    } else if (Math::Dot(nS, dir[e]) >= 0.0f && Sweeps(length[e])) {
        Math::Point2D H, other;
        if (Math::Ray2D(Q, -dir[e]).ClassifyToCircle(start, H, other) == Math::ONE_POINT) {
            const float depth = (H - Q).Length();
            if (bound > depth) {
                bound = depth;
                const Math::Vector2D n = Unit(C0 - Q);
                add(0.0f, Q, n, Math::Dot((Cend - n * r) - Q, -n));
            }
        }
    }
}

bool DynamicObject::OutOfReach(const Math::LineSegment2D& S) const
{
    if (orientationDelta != 0.0f)
        return false;
    // Without turning, every shape point moves on the straight line from its
    // old place to its current one. Contacts lie on those paths, within the
    // thickness of them, or within one sub-step's motion of them; the extra
    // unit and the relative term cover rounding.
    float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    bool finite = true;
    auto take = [&](const Math::Point2D& p, float r) {
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(r);
        left = std::fmin(left, p.x - r);
        right = std::fmax(right, p.x + r);
        bottom = std::fmin(bottom, p.y - r);
        top = std::fmax(top, p.y + r);
    };
    for (size_t k = 0; k < lineSegmentCount; ++k) {
        take(oldLineSegments[k]->A, 0.0f);
        take(oldLineSegments[k]->B, 0.0f);
        take(currentLineSegments[k]->A, 0.0f);
        take(currentLineSegments[k]->B, 0.0f);
    }
    for (size_t k = 0; k < circleCount; ++k) {
        take(oldCircles[k]->center, oldCircles[k]->radius);
        take(currentCircles[k]->center, currentCircles[k]->radius);
    }
    finite = finite && std::isfinite(S.A.x + S.A.y + S.B.x + S.B.y);
    const float thickness = collisionThickness > 0.0f ? collisionThickness : 0.0f;
    const float margin = thickness + std::fabs(positionDelta.x) + std::fabs(positionDelta.y) + 1.0f +
                         1e-4f * (std::fabs(position.x) + std::fabs(position.y));
    // Written so that anything not a number keeps the full test.
    return finite && (std::fmax(S.A.x, S.B.x) < left - margin || std::fmin(S.A.x, S.B.x) > right + margin ||
           std::fmax(S.A.y, S.B.y) < bottom - margin || std::fmin(S.A.y, S.B.y) > top + margin);
}

void DynamicObject::PlaceAtLastSubStep(int32_t N, float h)
{
    const float t1 = float(N) * h;
    stepPosition = PositionAt(t1);
    for (size_t j = 0; j < lineSegmentCount; ++j)
        *stepLineSegments[j] = PlaceSegment(j, t1);
    for (size_t j = 0; j < circleCount; ++j) {
        Math::Point2D start, end;
        StepCircle(j, float(N), float(N - 1) * h, t1, start, end);
    }
}

void DynamicObject::CheckStaticLineSegment(StaticCollisionLineSegment& segment, uint8_t layerId)
{
    if (!currentCollisionFrame || !segment.GetLineSegment())
        return;
    const Math::LineSegment2D S = *segment.GetLineSegment();
    const Math::Vector2D d = Unit(S.B - S.A);
    const Math::Vector2D nS(-d.y, d.x);
    const int32_t N = interpolationSteps;
    const float h = 1.0f / float(N);
    float bound = collisionThickness;

    StaticRecorder rec(results.staticLineSegmentResults[size_t(results.currentLNS_CNumber)]);
    if (OutOfReach(S)) {
        PlaceAtLastSubStep(N, h);
        return;
    }
    StaticSegmentStep step(*this, bound, rec);
    step.S = S;
    step.d = d;
    step.nS = nS;
    step.h = h;
    int32_t k = 1;
    for (; k <= N; ++k) {
        step.t0 = float(k - 1) * h;
        step.t1 = float(k) * h;
        step.fi = float(k);
        step.Pt0 = PositionAt(step.t0);
        step.Pt1 = PositionAt(step.t1);
        stepPosition = step.Pt1;
        step.toEnd = float(N - k + 1) * h;
        for (size_t j = 0; j < lineSegmentCount; ++j)
            SweepSegmentPastStatic(step, j);
        for (size_t j = 0; j < circleCount; ++j)
            SweepCirclePastStatic(step, j);
        if (rec.found)
            break;
    }
    if (rec.FinishSweep(segment, layerId, *this, k, h))
        results.NextLNS_C();
}

} // namespace Collision2D
