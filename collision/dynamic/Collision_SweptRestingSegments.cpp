// Line segments of a moving object against line segments of one at rest,
// one sub-step: four end-point probes per pair of segments.
#include "collision/dynamic/Collision_DynamicObject.h"

#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Ray2D.h"

namespace Collision2D {

using namespace Swept;

namespace {

struct Probe {
    bool set = false;
    float distance = 0.0f;
    float length = 0.0f;
    Math::Point2D point;
};

bool Crossing(const Math::LineSegment2D& seg, const Math::Point2D& origin,
              const Math::Vector2D& direction, Math::Point2D& point)
{
    Math::LineSegment2D overlap;
    return seg.ClassifyToRay(Math::Ray2D(origin, direction), point, overlap) == Math::INTERSECTING;
}

} // namespace

// What one sub-step shares between the segment pairs: the mover and its
// position p0 at the sub-step's start, the sub-step, the overlap bound and
// the record.
struct DynamicObject::RestingSegmentStep {
    RestingSegmentStep(const DynamicObject& mover, float& nearest, SideRecorder& record)
        : A(mover), bound(nearest), side(record)
    {
    }

    const DynamicObject& A;
    float s = 0.0f;     // the sub-step's share of the frame
    Math::Point2D p0;
    float kEnd = 0.0f;  // the share of the frame from p0 to the frame's end
    float& bound;
    SideRecorder& side;

    // x, on the mover at the sub-step's start, carried along fraction k.
    Math::Point2D Carry(const Math::Point2D& x, float k) const
    {
        return p0 + A.MovePointForward(x - p0, k);
    }
};

// One of the mover's segments, from S0 to S1 over the sub-step, against one
// of the resting object's segments, from M to N.
struct DynamicObject::RestingSegmentPair {
    explicit RestingSegmentPair(const RestingSegmentStep& s) : step(s) {}

    const RestingSegmentStep& step;
    Math::LineSegment2D S0, S1;
    Math::Point2D Pend, Qend;  // the mover's end points at the frame's end
    Math::Vector2D uA, nA;     // the mover's direction and front normal at S0
    int32_t idA = 0;
    Math::LineSegment2D segB;
    Math::Point2D M, N;
    Math::Vector2D uB, nB;
    int32_t idB = 0;

    void Record(float t, const Math::Point2D& p, const Math::Vector2D& n, float penetration) const
    {
        step.side.Record(t, false, 1, &p, &n, penetration, idB, idA, true);
    }
    void RecordAtEnd(const Math::Point2D& p, const Math::Vector2D& n, float penetration) const
    {
        step.side.RecordAtEnd(false, p, n, penetration, idB, idA, true);
    }

    // Probes P and Q: an end point of A along its own path, from X0 to X1
    // (Xend at the frame's end); heldEnd is B's end it slides towards.
    void MoverProbe(const Math::Point2D& X0, const Math::Point2D& X1, const Math::Point2D& Xend,
                    const Math::Point2D& heldEnd, Probe& probe) const
    {
        Math::Vector2D w = X1 - X0;
        const float len = w.Length();
        w.Normalize();
        if (!(Math::Dot(nB, w) <= 0.0f && Math::Dot(nA, w) >= 0.0f))
            return;
        Math::Point2D x;
        Math::LineSegment2D overlap;
        Math::Classification c = Math::NOT_INTERSECTING;
        if (Sweeps(len))
            c = segB.ClassifyToRay(Math::Ray2D(X0, w), x, overlap);
        if (c == Math::INTERSECTING) {
            const float d = (x - X0).Length();
            if (d <= len) {
                probe.set = true;
                probe.distance = d;
                probe.length = len;
                probe.point = x;
            }
        } else if (c == Math::OVERLAPPING) {
            // Sliding along B's segment from strictly inside it.
            if (Math::Dot(N - X0, M - X0) < 0.0f)
                RecordAtEnd(X1, nB, Math::Dot(-nB, Xend - heldEnd));
        } else if (Crossing(segB, X0, nB, x)) {
            const float d = (X0 - x).Length();
            if (d <= step.bound) {
                step.bound = d;
                Record(0.0f, x, nB, Math::Dot(Xend - x, -nB));
            }
        }
    }

    // Probes N and M: an end point Y of B against A's start segment; sideOk
    // tells whether Y lies beside A's span for an overlap already there.
    void HeldProbe(const Math::Point2D& Y, bool sideOk, Probe& probe) const
    {
        const Math::Vector2D v = Y - step.A.stepPosition;
        Math::Vector2D w = step.A.MovePointBackward(v, step.s) - v;
        const float len = w.Length();
        w.Normalize();
        Math::Point2D r;
        if (Math::Dot(nB, w) >= 0.0f && Math::Dot(nA, w) <= 0.0f && Sweeps(len) && Crossing(S0, Y, w, r)) {
            const float d = (r - Y).Length();
            if (d <= len) {
                const float along = Math::Dot(w, nB);
                if (along == 1.0f || along == -1.0f) {
                    RecordAtEnd(step.Carry(r, step.s), -nA, Math::Dot(step.Carry(r, step.kEnd) - Y, nA));
                } else {
                    probe.set = true;
                    probe.distance = d;
                    probe.length = len;
                    probe.point = r;
                }
            }
        }
        if (probe.set || !(Math::Dot(nB, w) >= 0.0f) || !sideOk)
            return;
        if (Crossing(S0, Y, nA, r)) {
            const float d = (r - Y).Length();
            if (d <= step.bound) {
                step.bound = d;
                Record(0.0f, Y, -nA, Math::Dot(step.Carry(r, step.kEnd) - Y, nA));
            }
        }
    }

    // The four probes, then the contacts of single probes and of pairs.
    void Run() const
    {
        Probe pP, pQ, pM, pN;
        MoverProbe(S0.A, S1.A, Pend, M, pP);
        MoverProbe(S0.B, S1.B, Qend, N, pQ);
        if (!pP.set)
            HeldProbe(N, Math::Dot(uB, S0.B - N) < 0.0f, pN);
        if (!pQ.set)
            HeldProbe(M, Math::Dot(uB, S0.A - M) > 0.0f, pM);

        const Probe* mark[4] = {&pP, &pQ, &pM, &pN};
        // Where each probe touches.
        const Math::Point2D at[4] = {pP.point, pQ.point, M, N};
        auto one = [&](EndCrossing k) {
            const Probe& f = *mark[k];
            if (k == kMovingA || k == kMovingB)
                Record(f.distance / f.length, f.point, nB, Math::Dot((k == kMovingA ? Pend : Qend) - f.point, -nB));
            else
                Record(f.distance / f.length, at[k], -nA, Math::Dot(step.Carry(f.point, step.kEnd) - at[k], nA));
        };
        auto two = [&](EndCrossing first, EndCrossing second) {
            const Probe& f = *mark[first];
            const float penetration = first == kHeldA
                                          ? Math::Dot(step.Carry(f.point, step.kEnd) - M, -nB)
                                          : Math::Dot((first == kMovingA ? Pend : Qend) - f.point, -nB);
            const Math::Point2D p[2] = {at[first], at[second]};
            const Math::Vector2D n[2] = {nB, nB};
            step.side.Record(f.distance / f.length, false, 2, p, n, penetration, idB, idA, true);
        };
        PickEndCrossings(pP, pQ, pM, pN, one, two);
    }
};

bool DynamicObject::CheckLineSegmentsVsRestingLineSegments(DynamicObject& B, uint8_t, float s,
                                                           float i, float& tA)
{
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;
    float bound = collisionThickness;
    bool hitFlag = false;
    DGEO_C& slotB = CurrentSlot(B);
    SideRecorder side(CurrentSlot(*this), tA, hitFlag, &slotB);

    RestingSegmentStep step(*this, bound, side);
    step.s = s;
    step.kEnd = s * (float(interpolationSteps) - i + 1.0f);
    step.p0 = PositionAt(t0);
    stepPosition = PositionAt(t1);

    RestingSegmentPair pair(step);
    for (size_t a = 0; a < lineSegmentCount; ++a) {
        pair.S0 = StartSegment(a, i, t0);
        pair.S1 = PlaceSegment(a, t1);
        *stepLineSegments[a] = pair.S1;
        const Math::LineSegment2D& local = *localLineSegments[a];
        pair.Pend = InterpolatePoint(local.A, 1.0f);
        pair.Qend = InterpolatePoint(local.B, 1.0f);
        pair.uA = Unit(pair.S0.B - pair.S0.A);
        pair.nA = Math::Vector2D(-pair.uA.y, pair.uA.x);
        pair.idA = LineSegmentUserId(a);
        for (size_t b = 0; b < B.lineSegmentCount; ++b) {
            pair.segB = *B.oldLineSegments[b];
            pair.M = pair.segB.A;
            pair.N = pair.segB.B;
            pair.uB = Unit(pair.N - pair.M);
            pair.nB = Math::Vector2D(-pair.uB.y, pair.uB.x);
            pair.idB = B.LineSegmentUserId(b);
            pair.Run();
        }
    }

    if (!side.recorded)
        return false;
    AppendMirror(side, slotB);
    return true;
}

} // namespace Collision2D
