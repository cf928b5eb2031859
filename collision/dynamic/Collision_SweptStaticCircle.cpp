// A moving object against one static circle: its shapes are swept sub-step
// by sub-step, and the first sub-step with a contact fills one record of up
// to four points.
#include "collision/dynamic/Collision_DynamicObject.h"

#include <cmath>

#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Line2D.h"
#include "math/Math_Ray2D.h"

namespace Collision2D {

using namespace Swept;

// What one sub-step of the sweep against a static circle shares between the
// object's shapes: the circle, the sub-step, the object's position at the
// sub-step's end and the record so far.
struct DynamicObject::StaticCircleStep {
    StaticCircleStep(const DynamicObject& object, float& nearest, StaticRecorder& record)
        : o(object), bound(nearest), rec(record)
    {
    }

    const DynamicObject& o;
    Math::Circle2D circle;
    float h = 0.0f;      // the sub-step's share of the frame
    float fi = 0.0f;     // its number, from 1
    float t0 = 0.0f;     // the frame's fraction at its start
    float t1 = 0.0f;     // and at its end
    Math::Point2D Pt1;   // the object's position at t1
    float toEnd = 0.0f;  // the share of the frame after t1
    float& bound;        // the shallowest overlap found at a sub-step's start
    StaticRecorder& rec;

    // Where q, on the object at the sub-step's end, is at the frame's end.
    Math::Point2D ToFrameEnd(const Math::Point2D& q) const
    {
        return Pt1 + o.MovePointForward(q - Pt1, toEnd);
    }
    // The way q, on the object at the sub-step's end, took over the sub-step.
    BackPath Back(const Math::Point2D& q) const
    {
        const Math::Vector2D v = q - Pt1;
        const Math::Vector2D b = o.MovePointBackward(v, h);
        BackPath r;
        r.start = Pt1 + b;
        Math::Vector2D m = b - v;
        r.length = m.Length();
        m.Normalize();
        r.direction = m;
        return r;
    }
    // The point where a ray from inside the circle leaves it.
    bool Exit(const Math::Point2D& from, const Math::Vector2D& dir, Math::Point2D& out) const
    {
        Math::Point2D other;
        return Math::Ray2D(from, dir).ClassifyToCircle(circle, out, other) == Math::ONE_POINT;
    }
    // A contact of segment `id` at p, whose point `from` gives the penetration.
    void AddSegmentContact(float t, const Math::Point2D& p, const Math::Point2D& from, int32_t id) const
    {
        const Math::Vector2D n = Unit(p - circle.center);
        rec.Add(t, 1, &p, n, Math::Dot(ToFrameEnd(from) - p, -n), id, true);
    }

    // The circle reaches past an end of segment `end` (front normal nT): the
    // end points inside it, the nearer way back first.
    void SegmentEnds(const Math::LineSegment2D& end, const Math::Vector2D& nT, int32_t id) const
    {
        const Math::Point2D ends[2] = {end.A, end.B};
        float hd[2] = {kNoCrossing, kNoCrossing};
        float len[2] = {0.0f, 0.0f};
        Math::Point2D E[2];
        for (int e = 0; e < 2; ++e) {
            const Math::Classification where = ends[e].ClassifyToCircle(circle);
            if (where == Math::OUTSIDE)
                continue;
            const BackPath m = Back(ends[e]);
            len[e] = m.length;
            if (!(Math::Dot(nT, m.direction) <= 0.0f) || !Sweeps(m.length))
                continue;
            if (where == Math::INSIDE) {
                if (Exit(ends[e], m.direction, E[e]))
                    hd[e] = (m.start - E[e]).Length();
            } else {
                hd[e] = m.length;
                E[e] = ends[e];
            }
        }
        const int e = hd[1] > hd[0] ? 0 : 1;
        if (hd[e] == kNoCrossing)
            return;
        if (hd[e] <= len[e]) {
            AddSegmentContact(hd[e] / len[e], E[e], ends[e], id);
        } else {
            const float depth = Math::Dot(E[e] - ends[e], Unit(E[e] - circle.center));
            if (bound > depth) {
                bound = depth;
                AddSegmentContact(0.0f, E[e], ends[e], id);
            }
        }
    }
};

void DynamicObject::SweepSegmentPastStaticCircle(const StaticCircleStep& step, size_t j)
{
    const Math::Point2D& S = step.circle.center;
    const float rS = step.circle.radius;
    float& bound = step.bound;
    const Math::LineSegment2D end = PlaceSegment(j, step.t1);
    *stepLineSegments[j] = end;
    const Math::Point2D W1 = end.A, V1 = end.B;
    const Math::Vector2D u = Unit(V1 - W1);
    const Math::Vector2D nT(-u.y, u.x);
    const int32_t id = LineSegmentUserId(j);
    auto add = [&](float t, const Math::Point2D& p, const Math::Point2D& from) {
        step.AddSegmentContact(t, p, from, id);
    };
    Math::Point2D F;
    const float dist = S.DistanceToLine(W1, u, F);
    if (rS > dist && Math::Dot(V1 - F, W1 - F) < 0.0f) {
        // The circle reaches over the segment's inside: its foot F.
        const BackPath m = step.Back(F);
        Math::Point2D E;
        if (!(Math::Dot(nT, m.direction) <= 0.0f) || !Sweeps(m.length) || !step.Exit(F, m.direction, E))
            return;
        const float g = (F - E).Length();
        if (m.length >= g) {
            add((m.length - g) / m.length, E, F);
        } else {
            const float depth = NonNegative(Math::Dot(E - F, Unit(E - S)));
            if (bound > depth) {
                bound = depth;
                add(0.0f, E, F);
            }
        }
    } else if (rS > dist) {
        step.SegmentEnds(end, nT, id);
    } else if (rS == dist && Math::Dot(V1 - F, W1 - F) <= 0.0f) {
        if (Math::Dot(nT, step.Back(F).direction) <= 0.0f)
            add(1.0f, F, F);
    }
}

void DynamicObject::SweepCirclePastStaticCircle(const StaticCircleStep& step, size_t j)
{
    const Math::Point2D& S = step.circle.center;
    const float rS = step.circle.radius;
    float& bound = step.bound;
    const Math::Point2D local = localCircles[j]->center;
    Math::Point2D C0, C1;
    const float r = StepCircle(j, step.fi, step.t0, step.t1, C0, C1);
    const int32_t id = CircleUserId(j);
    Math::Vector2D o = S - C0;
    const float dist0 = o.Length();
    o.Normalize();
    Math::Vector2D m = C1 - C0;
    const float len = m.Length();
    m.Normalize();
    if (!(Math::Dot(o, m) >= 0.0f))
        return;
    const float R = r + rS;
    auto add = [&](float t, const Math::Vector2D& n, const Math::Point2D& from) {
        const Math::Point2D p = S + n * rS;
        step.rec.Add(t, 1, &p, n, Math::Dot((from - n * r) - p, -n), id, false);
    };
    if (!Sweeps(len)) {
        // A circle that stays put can only report an overlap already there.
        const float overlap = R - dist0;
        if (dist0 < R && bound > overlap) {
            bound = overlap;
            add(0.0f, Unit(C0 - S), oldCircles[j]->center);
        }
        return;
    }
    // Where the centre's path comes within R of S: M along the path.
    Math::Point2D F;
    const float p = C0.DistanceToLine(Math::Line2D(S, Math::Vector2D(-m.y, m.x)), F);
    const float q = (S - F).Length();
    if (!(q <= R))
        return;
    const float diff = R * R - q * q;
    const float hh = std::sqrt(diff > 0.0f ? diff : 0.0f);
    const float M = p - hh;
    const Math::Vector2D n = Unit((F - m * hh) - S);
    if (M >= 0.0f && M <= len) {
        add(M / len, n, InterpolatePoint(local, 1.0f));
    } else if (M < 0.0f) {
        const float overlap = R - dist0;
        if (bound > overlap) {
            bound = overlap;
            add(0.0f, n, oldCircles[j]->center);
        }
    }
}

void DynamicObject::CheckStaticCircle(StaticCollisionCircle& staticCircle, uint8_t layerId)
{
    if (!currentCollisionFrame || !staticCircle.GetCircle())
        return;
    const int32_t N = interpolationSteps;
    const float h = 1.0f / float(N);
    float bound = collisionThickness;

    StaticRecorder rec(results.staticCircleResults[size_t(results.currentCIR_CNumber)]);
    StaticCircleStep step(*this, bound, rec);
    step.circle = *staticCircle.GetCircle();
    step.h = h;
    int32_t k = 1;
    for (; k <= N; ++k) {
        step.t0 = float(k - 1) * h;
        step.t1 = float(k) * h;
        step.fi = float(k);
        step.Pt1 = PositionAt(step.t1);
        stepPosition = step.Pt1;
        step.toEnd = float(N - k) * h;
        for (size_t j = 0; j < lineSegmentCount; ++j)
            SweepSegmentPastStaticCircle(step, j);
        for (size_t j = 0; j < circleCount; ++j)
            SweepCirclePastStaticCircle(step, j);
        if (rec.found)
            break;
    }
    if (rec.FinishSweep(staticCircle, layerId, *this, k, h))
        results.NextCIR_C();
}

} // namespace Collision2D
