// A moving object against one at rest, one sub-step: its segments against
// the resting circles, its circles against the resting segments and its
// circles against the resting circles. All share the sub-step's best time.
#include "collision/dynamic/Collision_DynamicObject.h"

#include <cmath>

#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Line2D.h"
#include "math/Math_Ray2D.h"

namespace Collision2D {

using namespace Swept;

namespace {

// Builds the recorder for this object's side. B's current slot is its partner, so when an earlier
// contact time empties this object's slot, B's slot is emptied with it and no mirror of a dropped
// contact survives.
SideRecorder MovingSide(DynamicObject& a, DynamicObject& b, float& best, bool& hit)
{
    return SideRecorder(CurrentSlot(a), best, hit, &CurrentSlot(b));
}

} // namespace

// s is one sub-step's share of the frame and i is the sub-step's number, so the sub-step ends at
// i*s. Returns true when some contact had a valid time, even if it came later than best and was
// ignored.
bool DynamicObject::CheckLineSegmentsVsRestingCircles(DynamicObject& B, uint8_t, float s, float i,
                                                      float& best)
{
    // For example, with interpolationSteps 4, s 0.25 and i 2: t1 is 0.5 and toFrameEnd is 0.5.
    const float t1 = i * s;
    const float toFrameEnd = (float(interpolationSteps) - i) * s;
    // Must come first: BackPathOf and frameEnd both measure offsets from stepPosition.
    stepPosition = PositionAt(t1);
    // Overlaps already there at the sub-step's start are recorded only when shallower than
    // collisionThickness and than every overlap recorded before them in this call; each one
    // recorded lowers the limit.
    float limit = collisionThickness;
    bool hit = false;
    SideRecorder side = MovingSide(*this, B, best, hit);
    // Carries a point from its place at the sub-step's end along the rest of the motion to the
    // frame's end, where the penetration is measured.
    auto frameEnd = [&](const Math::Point2D& x) {
        return stepPosition + MovePointForward(x - stepPosition, toFrameEnd);
    };

    for (size_t a = 0; a < lineSegmentCount; ++a) {
        const Math::LineSegment2D seg = PlaceSegment(a, t1);
        *stepLineSegments[a] = seg;
        const Math::Point2D& A1 = seg.A;
        const Math::Point2D& B1 = seg.B;
        const Math::Vector2D dir = Unit(B1 - A1);
        const Math::Vector2D nf(-dir.y, dir.x);
        const int32_t idA = LineSegmentUserId(a);

        for (size_t c = 0; c < B.circleCount; ++c) {
            const Math::Circle2D circle = *B.oldCircles[c];
            const Math::Point2D& C = circle.center;
            const float r = circle.radius;
            const int32_t idB = B.CircleUserId(c);
            // The normal points from the circle's centre to p. The penetration is how far the
            // point's frame-end place lies on the centre side of p; FillContact clamps it at zero.
            auto record = [&](float tau, const Math::Point2D& p, const Math::Point2D& from) {
                const Math::Vector2D n = Unit(p - C);
                side.Record(tau, true, 1, &p, &n, Math::Dot(p - frameEnd(from), n), idB, idA, true);
            };
            auto overlap = [&](float depth, const Math::Point2D& p, const Math::Point2D& from) {
                if (!(depth < limit))
                    return;
                limit = depth;
                record(0.0f, p, from);
            };

            Math::Point2D f;
            // f is the foot of the perpendicular from the centre to the segment's line.
            const float dist = C.DistanceToLine(A1, dir, f);
            // The circle reaches past the line and f lies strictly between A1 and B1, so the
            // segment's interior meets the circle.
            if (r > dist && Math::Dot(B1 - f, A1 - f) < 0.0f) {
                const BackPath m = BackPathOf(*this, f, s);
                // BackPath directions point back in time, so a non-positive dot with nf means the
                // front side leads the motion.
                if (!(Math::Dot(nf, m.direction) <= 0.0f) || !Sweeps(m.length))
                    continue;
                Math::Point2D q, other;
                if (Math::Ray2D(f, m.direction).ClassifyToCircle(circle, q, other) != Math::ONE_POINT)
                    continue;
                const float I = (f - q).Length();
                // When the path reaches back past q, f entered the circle during the sub-step. For
                // example, a length of 2 with I 0.5 gives time 0.75. Otherwise f was already
                // inside at the start.
                if (m.length >= I)
                    record((m.length - I) / m.length, q, f);
                else
                    overlap(NonNegative(Math::Dot(q - f, Unit(q - C))), q, f);
            } else if (r > dist) {
                const Math::Point2D ends[2] = {A1, B1};
                float I[2] = {kNoCrossing, kNoCrossing};
                float d[2] = {0.0f, 0.0f};
                Math::Point2D q[2];
                for (int k = 0; k < 2; ++k) {
                    const Math::Classification where = ends[k].ClassifyToCircle(circle);
                    if (where == Math::OUTSIDE)
                        continue;
                    const BackPath m = BackPathOf(*this, ends[k], s);
                    d[k] = m.length;
                    if (!(Math::Dot(nf, m.direction) <= 0.0f) || !Sweeps(m.length))
                        continue;
                    if (where == Math::INSIDE) {
                        Math::Point2D other;
                        if (Math::Ray2D(ends[k], m.direction).ClassifyToCircle(circle, q[k], other) ==
                            Math::ONE_POINT)
                            I[k] = (m.start - q[k]).Length();
                    } else {
                        I[k] = d[k];
                        q[k] = ends[k];
                    }
                }
                const int k = I[1] > I[0] ? 0 : 1;
                // Neither end produced a crossing.
                if (I[k] == kNoCrossing)
                    continue;
                if (d[k] >= I[k])
                    record(I[k] / d[k], q[k], ends[k]);
                else
                    overlap(Math::Dot(q[k] - ends[k], Unit(q[k] - C)), q[k], ends[k]);
            } else if (r == dist && Math::Dot(A1 - f, B1 - f) <= 0.0f) {
                const BackPath m = BackPathOf(*this, f, s);
                if (Math::Dot(nf, m.direction) <= 0.0f)
                    record(1.0f, f, f);
            }
        }
    }
    // Only the last contact recorded is mirrored into B's slot.
    if (side.recorded)
        AppendMirror(side, *side.partner);
    return hit;
}

bool DynamicObject::CheckCirclesVsRestingLineSegments(DynamicObject& B, uint8_t, float s, float i,
                                                      float& best)
{
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;
    stepPosition = PositionAt(t1);
    float limit = collisionThickness;
    bool hit = false;
    SideRecorder side = MovingSide(*this, B, best, hit);

    for (size_t a = 0; a < circleCount; ++a) {
        const Math::Point2D local = localCircles[a]->center;
        Math::Point2D c0, c1;
        // c0 and c1 are the circle's centres at the sub-step's start and end, and ce is its centre
        // at the frame's end.
        const float r = StepCircle(a, i, t0, t1, c0, c1);
        const Math::Point2D ce = InterpolatePoint(local, 1.0f);
        const Math::Circle2D start(c0, r);
        const int32_t idA = CircleUserId(a);

        for (size_t b = 0; b < B.lineSegmentCount; ++b) {
            const Math::LineSegment2D seg = *B.oldLineSegments[b];
            const Math::Vector2D u = Unit(seg.B - seg.A);
            const Math::Vector2D n(-u.y, u.x);
            const int32_t idB = B.LineSegmentUserId(b);
            auto record = [&](float tau, const Math::Point2D& p, const Math::Vector2D& normal,
                              float penetration) {
                side.Record(tau, false, 1, &p, &normal, penetration, idB, idA, false);
            };

            // lp is the circle's point that faces the segment's front at the sub-step's start.
            const Math::Point2D lp = c0 - n * r;
            Math::Vector2D m = c1 - c0;
            const float len = m.Length();
            m.Normalize();
            Math::Classification cls = Math::NOT_INTERSECTING;
            // Only a circle moving against the front normal can strike the front face.
            if (Math::Dot(n, m) <= 0.0f) {
                Math::Point2D v;
                Math::LineSegment2D overlapSegment;
                if (Sweeps(len))
                    cls = seg.ClassifyToRay(Math::Ray2D(lp, m), v, overlapSegment);
                else
                    cls = Math::PARALLEL;   // a circle that stays put only checks the face
                // The ray from lp meets the segment at distance D. For example, len 4 and D 1 give
                // time 0.25.
                if (cls == Math::INTERSECTING) {
                    const float D = (v - lp).Length();
                    if (len >= D)
                        record(D / len, v, n, NonNegative(Math::Dot(v - (ce - n * r), n)));
                } else if (cls == Math::OVERLAPPING) {
                    const float DA = (seg.A - lp).Length(), DB = (seg.B - lp).Length();
                    const float D = DA < DB ? DA : DB;
                    if (len >= D)
                        record(D / len, lp, Unit(c0 - lp), 0.0f);
                } else if (seg.ClassifyToRay(Math::Ray2D(lp, n), v, overlapSegment) ==
                           Math::INTERSECTING) {
                    const float depth = (lp - v).Length();
                    if (depth < limit) {
                        limit = depth;
                        Math::Point2D foot;
                        record(0.0f, lp, n, (ce - n * r).DistanceToLine(seg.A, u, foot));
                    }
                }
            }
            // A PARALLEL result also stops here, so a circle that stays put never reaches the
            // end-point probes.
            if (cls != Math::NOT_INTERSECTING)
                continue;

            // The circle moves away from the front, or its ray misses: the
            // segment's end points against the circle.
            const Math::Point2D ends[2] = {seg.A, seg.B};
            float I[2] = {kNoCrossing, kNoCrossing};
            BackPath w[2];
            for (int k = 0; k < 2; ++k) {
                const Math::Vector2D E = ends[k] - stepPosition;
                // Seen from the mover, each segment end moves opposite to the mover's motion; wk
                // is that path over the sub-step.
                Math::Vector2D wk = MovePointBackward(E, s) - E;
                w[k].length = wk.Length();
                wk.Normalize();
                w[k].direction = wk;
                // Only paths heading towards the front side that form a sweep are cast at the
                // circle's start position.
                if (!(Math::Dot(n, wk) >= 0.0f) || !Sweeps(w[k].length))
                    continue;
                Math::Point2D first, second;
                if (Math::Ray2D(ends[k], wk).ClassifyToCircle(start, first, second) !=
                    Math::NOT_INTERSECTING)
                    I[k] = (first - ends[k]).Length();
            }
            const int k = I[1] > I[0] ? 0 : 1;
            const Math::Point2D& E = ends[k];
            if (w[k].length >= I[k]) {
                const float tau = I[k] / w[k].length;
                // The normal points from E to the circle's centre at time tau. For example, tau
                // 0.5 puts the centre midway between c0 and c1.
                const Math::Vector2D normal = Unit(c0 + (c1 - c0) * tau - E);
                record(tau, E, normal, NonNegative(Math::Dot(E - (ce - normal * r), normal)));
            } else if (Math::Dot(n, -w[k].direction) <= 0.0f && Sweeps(w[k].length)) {
                Math::Point2D q, other;
                if (Math::Ray2D(E, -w[k].direction).ClassifyToCircle(start, q, other) ==
                    Math::ONE_POINT) {
                    const float depth = (q - E).Length();
                    if (depth < limit) {
                        limit = depth;
                        const Math::Vector2D normal = Unit(c0 - E);
                        record(0.0f, E, normal,
                               NonNegative(Math::Dot(E - (ce - normal * r), normal)));
                    }
                }
            }
        }
    }
    if (side.recorded)
        AppendMirror(side, *side.partner);
    return hit;
}

bool DynamicObject::CheckCirclesVsRestingCircles(DynamicObject& B, uint8_t, float s, float i,
                                                 float& best)
{
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;
    stepPosition = PositionAt(t1);
    float limit = collisionThickness;
    bool hit = false;
    SideRecorder side = MovingSide(*this, B, best, hit);

    for (size_t a = 0; a < circleCount; ++a) {
        const Math::Point2D local = localCircles[a]->center;
        Math::Point2D c0, c1;
        // r1 is the moving circle's radius. The pose at the frame's end is used for swept
        // contacts, and the pose from oldCircles is used for overlaps.
        const float r1 = StepCircle(a, i, t0, t1, c0, c1);
        const Math::Point2D end = InterpolatePoint(local, 1.0f);
        const Math::Point2D old = oldCircles[a]->center;
        const int32_t idA = CircleUserId(a);

        for (size_t b = 0; b < B.circleCount; ++b) {
            const Math::Point2D c2 = B.oldCircles[b]->center;
            const float r2 = B.oldCircles[b]->radius;
            const int32_t idB = B.CircleUserId(b);
            Math::Vector2D to = c2 - c0;
            const float d0 = to.Length();
            to.Normalize();
            Math::Vector2D m = c1 - c0;
            const float len = m.Length();
            m.Normalize();
            // Skips pairs where the circle moves away from the resting one.
            if (!(Math::Dot(to, m) >= 0.0f))
                continue;
            const float R = r1 + r2;

            float tau;
            Math::Vector2D normal;
            Math::Point2D from;
            if (!Sweeps(len)) {
                // A circle that stays put can only report an overlap already there.
                const float depth = R - d0;
                // Records the overlap depth R - d0 at time 0, with the normal from c2 towards c0.
                if (!(d0 < R) || !(depth < limit))
                    continue;
                limit = depth;
                tau = 0.0f;
                normal = Unit(c0 - c2);
                from = old;
            } else {
                Math::Point2D q;
                // The line passes through c2 across the motion. along is how far c0 travels to
                // come level with c2, and lateral is c2's offset from the path.
                const float along =
                    c0.DistanceToLine(Math::Line2D(c2, Math::Vector2D(-m.y, m.x)), q);
                const float lateral = (c2 - q).Length();
                if (!(lateral <= R))
                    continue;
                // The squared difference is taken in double and clamped at zero. For example, R 2
                // and lateral 1.2 give h 1.6. With along 5, travel is 3.4, and with len 4 the time
                // is 0.85.
                const float diff = float(double(R) * double(R) - double(lateral * lateral));
                const float h = std::sqrt(diff > 0.0f ? diff : 0.0f);
                const float travel = along - h;
                // q - m*h is the moving centre at first touch, and the normal runs from c2 to it.
                normal = Unit((q - m * h) - c2);
                if (travel >= 0.0f) {
                    if (travel > len)
                        continue;
                    tau = travel / len;
                    from = end;
                } else {
                    const float depth = R - d0;
                    if (!(depth < limit))
                        continue;
                    limit = depth;
                    tau = 0.0f;
                    from = old;
                }
            }
            // The contact point lies on the resting circle's rim. The penetration is how far it
            // lies beyond the moving circle's rim placed at from.
            const Math::Point2D point = c2 + normal * r2;
            const float penetration = NonNegative(Math::Dot(point - (from - normal * r1), normal));
            side.Record(tau, true, 1, &point, &normal, penetration, idB, idA, false);
        }
    }
    // The last contact recorded is mirrored into B's slot, as in the other two tests.
    if (side.recorded)
        AppendMirror(side, *side.partner);
    return hit;
}

} // namespace Collision2D
