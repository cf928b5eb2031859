// Line segments of a moving receiver against circles of another moving
// object, one sub-step: first the segment moves against the circle held at
// the sub-step's start, then the circle moves against the segment held at
// the sub-step's end.
#include "collision/dynamic/Collision_DynamicObject.h"

#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Ray2D.h"

namespace Collision2D {

using namespace Swept;

namespace {

bool SingleExit(const Math::Ray2D& ray, const Math::Circle2D& circle, Math::Point2D& exit)
{
    Math::Point2D second;
    return ray.ClassifyToCircle(circle, exit, second) == Math::ONE_POINT;
}

} // namespace

// What one sub-step of the test shares between its shape pairs: the
// receiver A and the circles' object B, the sub-step, both sides' records,
// the overlap budgets and whether a side had a candidate contact.
struct DynamicObject::SegmentCircleStep {
    SegmentCircleStep(DynamicObject& a, DynamicObject& b, SideRecorder& recordA, SideRecorder& recordB)
        : A(a), B(b), sideA(recordA), sideB(recordB)
    {
    }

    DynamicObject& A;
    DynamicObject& B;
    float s = 0.0f;           // the sub-step's share of the frame
    float i = 0.0f;           // its number, from 1
    float t0 = 0.0f;          // the frame's fraction at its start
    float t1 = 0.0f;          // and at its end
    float toFrameEnd = 0.0f;  // the share of the frame after t1
    SideRecorder& sideA;
    SideRecorder& sideB;
    float budgetA = 0.0f;     // the shallowest overlap found so far, per side
    float budgetB = 0.0f;
    bool candA = false;
    bool candB = false;

    // Where a point of A at the sub-step's end gets by the frame's end.
    Math::Point2D FrameEnd(const Math::Point2D& p) const
    {
        return A.stepPosition + A.MovePointForward(p - A.stepPosition, toFrameEnd);
    }
};

// One of A's segments, placed at the sub-step's end, and one of B's
// circles, from C0 at the sub-step's start to C1 at its end.
struct DynamicObject::SegmentCirclePair {
    explicit SegmentCirclePair(SegmentCircleStep& s) : step(s) {}

    SegmentCircleStep& step;
    Math::LineSegment2D seg;
    Math::Vector2D d;   // the segment's direction
    Math::Vector2D nu;  // its front normal
    int32_t segId = 0;
    size_t circle = 0;  // B's circle
    Math::Point2D C0, C1;
    float r = 0.0f;
    Math::Circle2D K0;  // the circle at the sub-step's start
    int32_t circleId = 0;

    void RecordA(float t, const Math::Point2D& p, const Math::Vector2D& normal, float penetration) const
    {
        step.sideA.Record(t, true, 1, &p, &normal, penetration, circleId, segId, true);
    }
    void RecordB(float t, const Math::Point2D& p, const Math::Vector2D& normal, float penetration) const
    {
        step.sideB.Record(t, false, 1, &p, &normal, penetration, segId, circleId, false);
    }

    // ---- A half: the segment moves, the circle stays at its start ----
    void SegmentPastHeldCircle() const
    {
        const Math::Point2D& b0 = seg.A;
        const Math::Point2D& b1 = seg.B;
        Math::Point2D u;
        const float dist = C0.DistanceToLine(b0, d, u);
        if (r > dist) {
            if (Math::Dot(b0 - u, b1 - u) < 0.0f)
                FootPastHeldCircle(u);
            else
                EndsPastHeldCircle();
        } else if (r == dist && Math::Dot(b0 - u, b1 - u) <= 0.0f) {
            const BackPath path = BackPathOf(step.A, u, step.s);
            if (Math::Dot(nu, path.direction) <= 0.0f) {
                step.candA = true;
                const Math::Vector2D m = Unit(u - C0);
                RecordA(1.0f, u, m, Math::Dot(u - step.FrameEnd(u), m));
            }
        }
    }

    // The circle reaches over the segment's inside: its foot u.
    void FootPastHeldCircle(const Math::Point2D& u) const
    {
        const BackPath path = BackPathOf(step.A, u, step.s);
        if (!(Math::Dot(nu, path.direction) <= 0.0f))
            return;
        step.candA = true;
        Math::Point2D q1;
        // A foot that did not move cannot enter the circle.
        if (!Sweeps(path.length) || !SingleExit(Math::Ray2D(u, path.direction), K0, q1))
            return;
        const float O = (u - q1).Length();
        const Math::Vector2D m = Unit(q1 - C0);
        const float penetration = Math::Dot(q1 - step.FrameEnd(u), m);
        if (path.length >= O) {
            RecordA((path.length - O) / path.length, q1, m, penetration);
        } else {
            const float depth = NonNegative(Math::Dot(q1 - u, m));
            if (step.budgetA > depth) {
                step.budgetA = depth;
                RecordA(0.0f, q1, m, penetration);
            }
        }
    }

    // The circle reaches past an end: the end points inside it, the nearer
    // way back first.
    void EndsPastHeldCircle() const
    {
        const Math::Point2D ends[2] = {seg.A, seg.B};
        float O[2] = {kNoCrossing, kNoCrossing};
        float N[2] = {0.0f, 0.0f};
        Math::Point2D e[2];
        for (int k = 0; k < 2; ++k) {
            const Math::Classification where = ends[k].ClassifyToCircle(K0);
            if (where == Math::OUTSIDE)
                continue;
            const BackPath path = BackPathOf(step.A, ends[k], step.s);
            N[k] = path.length;
            if (Math::Dot(nu, path.direction) > 0.0f)
                continue;
            step.candA = true;
            if (!Sweeps(path.length))
                continue;
            if (where == Math::INSIDE) {
                if (SingleExit(Math::Ray2D(ends[k], path.direction), K0, e[k]))
                    O[k] = (path.start - e[k]).Length();
            } else {
                O[k] = N[k];
                e[k] = ends[k];
            }
        }
        const int k = O[0] < O[1] ? 0 : 1;
        if (O[k] == kNoCrossing)
            return;
        const Math::Vector2D m = Unit(e[k] - C0);
        const float penetration = Math::Dot(e[k] - step.FrameEnd(ends[k]), m);
        if (O[k] <= N[k]) {
            RecordA(O[k] / N[k], e[k], m, penetration);
        } else {
            const float depth = Math::Dot(e[k] - ends[k], m);
            if (step.budgetA > depth) {
                step.budgetA = depth;
                RecordA(0.0f, e[k], m, penetration);
            }
        }
    }

    // ---- B half: the circle moves, the segment stays at its end pose ----
    void CirclePastHeldSegment() const
    {
        const Math::Point2D Cend = step.B.InterpolatePoint(step.B.localCircles[circle]->center, 1.0f);
        if (!LowestPointPastHeldSegment(Cend))
            HeldEndsIntoCircle(Cend);
    }

    // The circle's lowest point towards the segment along its path; true
    // when that ray meets the segment.
    bool LowestPointPastHeldSegment(const Math::Point2D& Cend) const
    {
        const Math::Point2D L = C0 - nu * r;
        Math::Vector2D w = C1 - C0;
        const float N = w.Length();
        w.Normalize();
        if (!(Math::Dot(nu, w) <= 0.0f))
            return false;
        step.candB = true;
        Math::Point2D l;
        Math::LineSegment2D overlap;
        Math::Classification cls = Math::NOT_INTERSECTING;
        if (Sweeps(N))
            cls = seg.ClassifyToRay(Math::Ray2D(L, w), l, overlap);
        if (cls == Math::INTERSECTING) {
            const float O = (l - L).Length();
            if (N >= O)
                RecordB(O / N, l, nu, Math::Dot((Cend - nu * r) - l, -nu));
            return true;
        }
        if (cls == Math::OVERLAPPING) {
            const float O0 = (seg.A - L).Length(), O1 = (seg.B - L).Length();
            const float O = O0 < O1 ? O0 : O1;
            if (N >= O)
                RecordB(O / N, L, Unit(C0 - L), 0.0f);
            return true;
        }
        if (seg.ClassifyToRay(Math::Ray2D(L, nu), l, overlap) == Math::INTERSECTING) {
            // The circle already reaches behind the segment's front.
            const float depth = (L - l).Length();
            if (step.budgetB > depth) {
                step.budgetB = depth;
                Math::Point2D foot;
                const float penetration = (Cend - nu * r).DistanceToLine(seg.A, d, foot);
                RecordB(0.0f, L, nu, penetration);
            }
        }
        return false;
    }

    // The segment's end points, followed back relative to the circle.
    void HeldEndsIntoCircle(const Math::Point2D& Cend) const
    {
        const Math::Point2D ends[2] = {seg.A, seg.B};
        float O[2] = {kNoCrossing, kNoCrossing};
        BackPath paths[2];
        for (int k = 0; k < 2; ++k) {
            paths[k] = BackPathOf(step.B, ends[k], step.s);
            if (Math::Dot(nu, paths[k].direction) < 0.0f)
                continue;
            step.candB = true;
            if (!Sweeps(paths[k].length))
                continue;
            Math::Point2D first, second;
            const Math::Classification cls =
                Math::Ray2D(ends[k], paths[k].direction).ClassifyToCircle(K0, first, second);
            if (cls == Math::ONE_POINT || cls == Math::TWO_POINTS)
                O[k] = (first - ends[k]).Length();
        }
        const int k = O[0] < O[1] ? 0 : 1;
        const BackPath& path = paths[k];
        if (O[k] <= path.length) {
            const float tau = O[k] / path.length;
            const Math::Vector2D m = Unit(C0 + (C1 - C0) * tau - ends[k]);
            RecordB(tau, ends[k], m, Math::Dot(ends[k] - (Cend - m * r), m));
        } else if (Math::Dot(nu, path.direction) >= 0.0f && Sweeps(path.length)) {
            Math::Point2D exit;
            if (SingleExit(Math::Ray2D(ends[k], -path.direction), K0, exit)) {
                const float depth = (exit - ends[k]).Length();
                if (step.budgetB > depth) {
                    step.budgetB = depth;
                    const Math::Vector2D m = Unit(C0 - ends[k]);
                    RecordB(0.0f, ends[k], m, Math::Dot(ends[k] - (Cend - m * r), m));
                }
            }
        }
    }
};

void DynamicObject::CheckLineSegmentsVsCircles(DynamicObject& B, uint8_t, const SubStep& sub,
                                               PairSide& resultA, PairSide& resultB)
{
    const float s = sub.s;
    const float i = sub.i;
    const int32_t n = sub.n;
    bool& hitA = resultA.hit;
    bool& hitB = resultB.hit;
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;
    stepPosition = PositionAt(t1);
    B.stepPosition = B.PositionAt(t1);

    SideRecorder sideA(CurrentSlot(*this), resultA.time, hitA), sideB(CurrentSlot(B), resultB.time, hitB);
    SegmentCircleStep step(*this, B, sideA, sideB);
    step.s = s;
    step.i = i;
    step.t0 = t0;
    step.t1 = t1;
    step.toFrameEnd = s * (float(n) - i);
    step.budgetA = collisionThickness;
    step.budgetB = B.collisionThickness;

    SegmentCirclePair pair(step);
    for (size_t a = 0; a < lineSegmentCount; ++a) {
        pair.seg = PlaceSegment(a, t1);
        *stepLineSegments[a] = pair.seg;
        pair.d = Unit(pair.seg.B - pair.seg.A);
        pair.nu = Math::Vector2D(-pair.d.y, pair.d.x);
        pair.segId = LineSegmentUserId(a);
        for (size_t c = 0; c < B.circleCount; ++c) {
            pair.circle = c;
            pair.r = B.StepCircle(c, i, t0, t1, pair.C0, pair.C1);
            pair.K0 = Math::Circle2D(pair.C0, pair.r);
            pair.circleId = B.CircleUserId(c);
            pair.SegmentPastHeldCircle();
            if (hitA)
                continue;
            pair.CirclePastHeldSegment();
        }
    }
    // A side without contacts of its own receives the other's last one.
    if (!hitB)
        MirrorLastInto(sideA, sideB, step.candB);
    if (!hitA)
        MirrorLastInto(sideB, sideA, step.candA);
}

} // namespace Collision2D

