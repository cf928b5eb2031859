// Line segments of two moving objects, one sub-step: each object's end
// points are cast along their motion, first the receiver's with the other
// held at the sub-step's start, then, if the receiver found nothing, the
// other's with the receiver held at the sub-step's end.
#include "collision/dynamic/Collision_DynamicObject.h"

#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Ray2D.h"

namespace Collision2D {

using namespace Swept;

namespace {

// The z part of the 2D cross product. It is negative when b lies clockwise of a, e.g.
// Cross((0,1),(1,0)) = 0*0 - 1*1 = -1.
float Cross(const Math::Vector2D& a, const Math::Vector2D& b)
{
    return a.x * b.y - b.x * a.y;
}

// A crossing found for one end point. distance runs along the point's path to the crossing, and
// length is the whole path, so distance / length is the contact's fraction of the sub-step. set
// stays false when no crossing lies within the path.
struct Mark {
    bool set = false;
    float distance = 0.0f;
    float length = 0.0f;
    Math::Point2D point;
};

// One pass: the mover's segment against the held segment.
struct Pass {
    // The held segment SH stays put while the mover goes from SM to EM. nM and nH are the front
    // normals that every direction test compares against.
    const DynamicObject* mover = nullptr;
    Math::LineSegment2D SM, EM, SH;   // mover start, mover end, held
    Math::LineSegment2D moverLocal;   // mover's local segment, for end-of-frame points
    Math::Vector2D nM, nH;
    Math::Point2D P0;                 // mover's position at the sub-step's start
    // s is the sub-step's share of the frame. kEnd is the share from the sub-step's start to the
    // frame's end.
    float s = 0.0f, kEnd = 0.0f;
    // thickness and approach point at per-side values shared by every segment pair of the call.
    // thickness shrinks to the shallowest resting overlap found so far, so a deeper one found
    // later is not recorded. approach is later handed to MirrorLastInto.
    float* thickness = nullptr;
    bool* approach = nullptr;
    SideRecorder* side = nullptr;
    int32_t heldUserId = 0, moverUserId = 0;

    // Moves h, taken on the mover at its sub-step-start pose P0, forward by share k. With k = s it
    // lands at the sub-step's end, and with k = kEnd at the frame's end.
    Math::Point2D Carry(const Math::Point2D& h, float k) const
    {
        return P0 + mover->MovePointForward(h - P0, k);
    }
    // The mover's local end point at interpolation 1, which is its place at the frame's end.
    // Penetrations are measured from it.
    Math::Point2D End(bool pointA) const
    {
        return mover->InterpolatePoint(pointA ? moverLocal.A : moverLocal.B, 1.0f);
    }
    void RecordNow(float t, const Math::Point2D& p, const Math::Vector2D& n, float penetration)
    {
        side->Record(t, false, 1, &p, &n, penetration, heldUserId, moverUserId, true);
    }
    void RecordAtEnd(const Math::Point2D& p, const Math::Vector2D& n, float penetration)
    {
        side->RecordAtEnd(false, p, n, penetration, heldUserId, moverUserId, true);
    }

    void MoverPoint(bool pointA, Mark& mark)
    {
        const Math::Point2D E0 = pointA ? SM.A : SM.B;
        const Math::Point2D E1 = pointA ? EM.A : EM.B;
        Math::Vector2D F = E1 - E0;
        const float L = F.Length();
        F.Normalize();
        // Only an end point heading against the held front and along the mover's own front counts.
        // Any other motion leaves mark unset and approach untouched.
        if (!(Math::Dot(nH, F) <= 0.0f && Math::Dot(nM, F) >= 0.0f))
            return;
        *approach = true;
        Math::Point2D h;
        Math::LineSegment2D overlap;
        Math::Classification c = Math::NOT_INTERSECTING;
        // If Sweeps(L) fails, no ray is cast and c stays NOT_INTERSECTING, so the point drops
        // through to the resting test.
        if (Sweeps(L))
            c = SH.ClassifyToRay(Math::Ray2D(E0, F), h, overlap);
        if (c == Math::INTERSECTING) {
            const float distance = (h - E0).Length();
            if (L >= distance) {
                *side->hit = true;
                mark.set = true;
                mark.distance = distance;
                mark.length = L;
                mark.point = h;
            }
            return;
        }
        if (c == Math::OVERLAPPING) {
            // The path runs along the held segment. A contact is recorded only when E0 lies
            // strictly between its ends, that is, when the vectors to the two ends point opposite
            // ways.
            if (Math::Dot(SH.B - E0, SH.A - E0) < 0.0f) {
                const Math::Point2D held = pointA ? SH.A : SH.B;
                RecordAtEnd(E1, nH, Math::Dot(held - End(pointA), nH));
            }
            return;
        }
        // Resting test: the point lies behind the held segment within the thickness.
        Math::Point2D o;
        if (SH.ClassifyToRay(Math::Ray2D(E0, nH), o, overlap) == Math::INTERSECTING) {
            const float depth = (E0 - o).Length();
            if (depth <= *thickness) {
                *thickness = depth;
                RecordNow(0.0f, o, nH, Math::Dot(o - End(pointA), nH));
            }
        }
    }

    // Casts the held end point p against the mover. The mover's motion is undone on p, so p
    // travels relative to the mover and is cast against SM.
    void HeldPoint(bool pointA, Mark& mark)
    {
        const Math::Point2D p = pointA ? SH.A : SH.B;
        const Math::Vector2D G = p - mover->stepPosition;
        // F is p's path relative to the mover. It comes from moving p, measured from the mover's
        // sub-step-end position, back over share s. K is the length of that path.
        Math::Vector2D F = mover->MovePointBackward(G, s) - G;
        const float K = F.Length();
        F.Normalize();
        Math::Point2D h;
        Math::LineSegment2D overlap;
        if (Math::Dot(nH, F) >= 0.0f && Math::Dot(nM, F) <= 0.0f) {
            *approach = true;
            if (Sweeps(K) &&
                SM.ClassifyToRay(Math::Ray2D(p, F), h, overlap) == Math::INTERSECTING &&
                K >= (h - p).Length()) {
                // A relative path that lies exactly along the held normal is recorded at once, at
                // the crossing carried to the sub-step's end, instead of being marked.
                if (Math::Dot(F, nH) == 1.0f) {
                    RecordAtEnd(Carry(h, s), -nM, Math::Dot(Carry(h, kEnd) - p, nM));
                } else {
                    *side->hit = true;
                    mark.set = true;
                    mark.distance = (h - p).Length();
                    mark.length = K;
                    mark.point = h;
                }
            }
        }
        // A resting overlap is looked for only when no crossing was marked and p moves with the
        // held front. beside is a sign test of the mover's matching end against p across nH, with
        // opposite signs for the A and B ends.
        if (mark.set || !(Math::Dot(nH, F) >= 0.0f))
            return;
        *approach = true;
        const bool beside = pointA ? Cross(nH, SM.A - SH.A) < 0.0f : Cross(nH, SM.B - SH.B) > 0.0f;
        if (!beside)
            return;
        if (SM.ClassifyToRay(Math::Ray2D(p, nM), h, overlap) == Math::INTERSECTING) {
            const float depth = (h - p).Length();
            if (depth <= *thickness) {
                *thickness = depth;
                RecordNow(0.0f, p, -nM, Math::Dot(Carry(h, kEnd) - p, nM));
            }
        }
    }

    // Contacts of a marked point.
    void MoverContact(bool pointA, const Mark& m)
    {
        // The contact time is the marked fraction of the path. Penetration is how far the mover's
        // frame-end point lies past the crossing along nH.
        RecordNow(m.distance / m.length, m.point, nH, Math::Dot(m.point - End(pointA), nH));
    }
    void HeldContact(bool pointA, const Mark& m)
    {
        const Math::Point2D p = pointA ? SH.A : SH.B;
        // The held point is the contact. The marked point on the mover is carried to the frame's
        // end to measure how far the mover's front has passed p along nM.
        RecordNow(m.distance / m.length, p, -nM, Math::Dot(Carry(m.point, kEnd) - p, nM));
    }
    void TwoPoints(float t, const Math::Point2D& p0, const Math::Point2D& p1, float penetration)
    {
        const Math::Point2D p[2] = {p0, p1};
        const Math::Vector2D n[2] = {nH, nH};
        side->Record(t, false, 2, p, n, penetration, heldUserId, moverUserId, true);
    }

    // Both mover end points are tested first. Held B is tested only if mover A did not cross, and
    // held A only if mover B did not. PickEndCrossings then turns the marks into one or two
    // contact points.
    void Run()
    {
        Mark moverA, moverB, heldA, heldB;
        MoverPoint(true, moverA);
        MoverPoint(false, moverB);
        if (!moverA.set)
            HeldPoint(false, heldB);
        if (!moverB.set)
            HeldPoint(true, heldA);

        // mark and at are indexed directly by the EndCrossing value, so their order must stay as
        // the lambdas assume: moving A, moving B, held A, held B.
        const Mark* mark[4] = {&moverA, &moverB, &heldA, &heldB};
        // Where each crossing touches.
        const Math::Point2D at[4] = {moverA.point, moverB.point, SH.A, SH.B};
        auto one = [&](EndCrossing k) {
            if (k == kMovingA || k == kMovingB)
                MoverContact(k == kMovingA, *mark[k]);
            else
                HeldContact(k == kHeldA, *mark[k]);
        };
        auto two = [&](EndCrossing first, EndCrossing second) {
            const Mark& m = *mark[first];
            // A two-point contact takes its time from the first crossing, and its penetration is
            // measured from that crossing's point.
            const float penetration = first == kHeldA
                                          ? Math::Dot(SH.A - Carry(m.point, kEnd), nH)
                                          : Math::Dot(m.point - End(first == kMovingA), nH);
            TwoPoints(m.distance / m.length, at[first], at[second], penetration);
        };
        PickEndCrossings(moverA, moverB, heldA, heldB, one, two);
    }
};

} // namespace

// Runs one sub-step for every pair of A's and B's segments. A moves against B held at the
// sub-step's start, and B moves against A held at the sub-step's end only when A found nothing.
void DynamicObject::CheckLineSegmentsVsLineSegments(DynamicObject& B, uint8_t, const SubStep& step,
                                                    PairSide& resultA, PairSide& resultB)
{
    const float s = step.s;
    const float i = step.i;
    const int32_t n = step.n;
    bool& hitA = resultA.hit;
    bool& hitB = resultB.hit;
    float thicknessA = collisionThickness, thicknessB = B.collisionThickness;
    bool approachA = false, approachB = false;
    const float t0 = (i - 1.0f) * s;
    const float t1 = s * i;
    const Math::Point2D P0A = PositionAt(t0), P0B = B.PositionAt(t0);
    // stepPosition must be set before any pass runs, because HeldPoint measures p from the mover's
    // stepPosition.
    stepPosition = PositionAt(t1);
    B.stepPosition = B.PositionAt(t1);
    // Example: with n = 4, i = 2 and s = 0.25, t0 = 0.25 and kEnd = 0.75. Carry from P0 by kEnd
    // therefore reaches the frame's end.
    const float kEnd = s * (float(n) - i + 1.0f);

    SideRecorder sideA(CurrentSlot(*this), resultA.time, hitA), sideB(CurrentSlot(B), resultB.time, hitB);

    for (size_t a = 0; a < lineSegmentCount; ++a) {
        const Math::LineSegment2D startA = StartSegment(a, i, t0);
        const Math::LineSegment2D endA = PlaceSegment(a, t1);
        *stepLineSegments[a] = endA;
        const Math::Vector2D nR0 = FrontNormal(startA), nR1 = FrontNormal(endA);
        for (size_t b = 0; b < B.lineSegmentCount; ++b) {
            const Math::LineSegment2D startB = B.StartSegment(b, i, t0);
            const Math::LineSegment2D endB = B.PlaceSegment(b, t1);
            *B.stepLineSegments[b] = endB;
            const Math::Vector2D nO0 = FrontNormal(startB);

            Pass receiverMoves;
            receiverMoves.mover = this;
            receiverMoves.SM = startA;
            receiverMoves.EM = endA;
            receiverMoves.SH = startB;
            receiverMoves.moverLocal = *localLineSegments[a];
            receiverMoves.nM = nR0;
            receiverMoves.nH = nO0;
            receiverMoves.P0 = P0A;
            receiverMoves.s = s;
            receiverMoves.kEnd = kEnd;
            receiverMoves.thickness = &thicknessA;
            receiverMoves.approach = &approachA;
            receiverMoves.side = &sideA;
            receiverMoves.heldUserId = B.LineSegmentUserId(b);
            receiverMoves.moverUserId = LineSegmentUserId(a);
            receiverMoves.Run();
            // Once A has a hit, B's pass is skipped for this pair.
            if (hitA)
                continue;
            Pass otherMoves;
            otherMoves.mover = &B;
            otherMoves.SM = startB;
            otherMoves.EM = endB;
            // In the second pass A is held at its sub-step-end pose with its end normal nR1, while
            // B moves from its start pose.
            otherMoves.SH = endA;
            otherMoves.moverLocal = *B.localLineSegments[b];
            otherMoves.nM = nO0;
            otherMoves.nH = nR1;
            otherMoves.P0 = P0B;
            otherMoves.s = s;
            otherMoves.kEnd = kEnd;
            otherMoves.thickness = &thicknessB;
            otherMoves.approach = &approachB;
            otherMoves.side = &sideB;
            otherMoves.heldUserId = LineSegmentUserId(a);
            otherMoves.moverUserId = B.LineSegmentUserId(b);
            otherMoves.Run();
        }
    }

    // One side alone found contacts: the other receives the last of them.
    if (hitA != hitB) {
        // When exactly one side hit, that side's last contact is copied to the other side,
        // together with the other side's approach flag.
        SideRecorder& from = hitA ? sideA : sideB;
        SideRecorder& to = hitA ? sideB : sideA;
        MirrorLastInto(from, to, hitA ? approachB : approachA);
    }
}

} // namespace Collision2D
