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

bool DynamicObject::CheckLineSegmentsVsRestingLineSegments(DynamicObject& B, uint8_t, float s,
                                                           float i, float& tA)
{
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;
    const float kEnd = s * (float(interpolationSteps) - i + 1.0f);
    const Math::Point2D p0 = PositionAt(t0);
    stepPosition = PositionAt(t1);
    float bound = collisionThickness;

    bool hitFlag = false;
    DGEO_C& slotB = CurrentSlot(B);
    SideRecorder side(CurrentSlot(*this), tA, hitFlag, &slotB);

    auto carry = [&](const Math::Point2D& x, float k) { return p0 + MovePointForward(x - p0, k); };

    for (size_t a = 0; a < lineSegmentCount; ++a) {
        const Math::LineSegment2D S0 = StartSegment(a, i, t0);
        const Math::LineSegment2D S1 = PlaceSegment(a, t1);
        *stepLineSegments[a] = S1;
        const Math::LineSegment2D& local = *localLineSegments[a];
        const Math::Point2D Pend = InterpolatePoint(local.A, 1.0f);
        const Math::Point2D Qend = InterpolatePoint(local.B, 1.0f);
        const Math::Vector2D uA = Unit(S0.B - S0.A);
        const Math::Vector2D nA(-uA.y, uA.x);
        const int32_t idA = LineSegmentUserId(a);

        for (size_t b = 0; b < B.lineSegmentCount; ++b) {
            const Math::LineSegment2D& segB = *B.oldLineSegments[b];
            const Math::Point2D M = segB.A, N = segB.B;
            const Math::Vector2D uB = Unit(N - M);
            const Math::Vector2D nB(-uB.y, uB.x);
            const int32_t idB = B.LineSegmentUserId(b);
            auto record = [&](float t, const Math::Point2D& p, const Math::Vector2D& n,
                              float penetration) {
                side.Record(t, false, 1, &p, &n, penetration, idB, idA, true);
            };
            auto recordAtEnd = [&](const Math::Point2D& p, const Math::Vector2D& n,
                                   float penetration) {
                side.RecordAtEnd(false, p, n, penetration, idB, idA, true);
            };

            // Probes P and Q: an end point of A along its own path.
            auto moverProbe = [&](const Math::Point2D& X0, const Math::Point2D& X1,
                                  const Math::Point2D& Xend, const Math::Point2D& heldEnd,
                                  Probe& probe) {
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
                        recordAtEnd(X1, nB, Math::Dot(-nB, Xend - heldEnd));
                } else if (Crossing(segB, X0, nB, x)) {
                    const float d = (X0 - x).Length();
                    if (d <= bound) {
                        bound = d;
                        record(0.0f, x, nB, Math::Dot(Xend - x, -nB));
                    }
                }
            };

            // Probes N and M: an end point of B against A's start segment.
            auto heldProbe = [&](const Math::Point2D& Y, bool sideOk, Probe& probe) {
                const Math::Vector2D v = Y - stepPosition;
                Math::Vector2D w = MovePointBackward(v, s) - v;
                const float len = w.Length();
                w.Normalize();
                Math::Point2D r;
                if (Math::Dot(nB, w) >= 0.0f && Math::Dot(nA, w) <= 0.0f && Sweeps(len) &&
                    Crossing(S0, Y, w, r)) {
                    const float d = (r - Y).Length();
                    if (d <= len) {
                        const float along = Math::Dot(w, nB);
                        if (along == 1.0f || along == -1.0f) {
                            recordAtEnd(carry(r, s), -nA, Math::Dot(carry(r, kEnd) - Y, nA));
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
                    if (d <= bound) {
                        bound = d;
                        record(0.0f, Y, -nA, Math::Dot(carry(r, kEnd) - Y, nA));
                    }
                }
            };

            Probe pP, pQ, pM, pN;
            moverProbe(S0.A, S1.A, Pend, M, pP);
            moverProbe(S0.B, S1.B, Qend, N, pQ);
            if (!pP.set)
                heldProbe(N, Math::Dot(uB, S0.B - N) < 0.0f, pN);
            if (!pQ.set)
                heldProbe(M, Math::Dot(uB, S0.A - M) > 0.0f, pM);

            // Contacts of single probes, and of a pair of probes.
            const Probe* mark[4] = {&pP, &pQ, &pM, &pN};
            // Where each probe touches.
            const Math::Point2D at[4] = {pP.point, pQ.point, M, N};
            auto one = [&](EndCrossing k) {
                const Probe& f = *mark[k];
                if (k == kMovingA || k == kMovingB)
                    record(f.distance / f.length, f.point, nB,
                           Math::Dot((k == kMovingA ? Pend : Qend) - f.point, -nB));
                else
                    record(f.distance / f.length, at[k], -nA,
                           Math::Dot(carry(f.point, kEnd) - at[k], nA));
            };
            auto two = [&](EndCrossing first, EndCrossing second) {
                const Probe& f = *mark[first];
                const float penetration =
                    first == kHeldA ? Math::Dot(carry(f.point, kEnd) - M, -nB)
                                    : Math::Dot((first == kMovingA ? Pend : Qend) - f.point, -nB);
                const Math::Point2D p[2] = {at[first], at[second]};
                const Math::Vector2D n[2] = {nB, nB};
                side.Record(f.distance / f.length, false, 2, p, n, penetration, idB, idA, true);
            };
            PickEndCrossings(pP, pQ, pM, pN, one, two);
        }
    }

    if (!side.recorded)
        return false;
    AppendMirror(side, slotB);
    return true;
}

} // namespace Collision2D
