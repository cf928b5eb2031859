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

void DynamicObject::CheckLineSegmentsVsCircles(DynamicObject& B, uint8_t, float s, float i,
                                               float& tA, float& tB, int32_t n, bool& hitA,
                                               bool& hitB)
{
    float budgetA = collisionThickness, budgetB = B.collisionThickness;
    bool candA = false, candB = false;
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;
    stepPosition = PositionAt(t1);
    B.stepPosition = B.PositionAt(t1);
    const float toFrameEnd = s * (float(n) - i);

    SideRecorder sideA(CurrentSlot(*this), tA, hitA), sideB(CurrentSlot(B), tB, hitB);

    // Where a point of A at the sub-step's end gets by the frame's end.
    auto frameEnd = [&](const Math::Point2D& p) {
        return stepPosition + MovePointForward(p - stepPosition, toFrameEnd);
    };

    for (size_t a = 0; a < lineSegmentCount; ++a) {
        const Math::LineSegment2D seg = PlaceSegment(a, t1);
        *stepLineSegments[a] = seg;
        const Math::Point2D& b0 = seg.A;
        const Math::Point2D& b1 = seg.B;
        const Math::Vector2D d = Unit(b1 - b0);
        const Math::Vector2D nu(-d.y, d.x);
        const int32_t segId = LineSegmentUserId(a);

        for (size_t c = 0; c < B.circleCount; ++c) {
            Math::Point2D C0, C1;
            const float r = B.StepCircle(c, i, t0, t1, C0, C1);
            const Math::Circle2D K0(C0, r);
            const int32_t circleId = B.CircleUserId(c);
            auto recordA = [&](float t, const Math::Point2D& p, const Math::Vector2D& normal,
                               float penetration) {
                sideA.Record(t, true, 1, &p, &normal, penetration, circleId, segId, true);
            };
            auto recordB = [&](float t, const Math::Point2D& p, const Math::Vector2D& normal,
                               float penetration) {
                sideB.Record(t, false, 1, &p, &normal, penetration, segId, circleId, false);
            };

            // ---- A half: the segment moves, the circle stays at its start ----
            Math::Point2D u;
            const float dist = C0.DistanceToLine(b0, d, u);
            if (r > dist) {
                if (Math::Dot(b0 - u, b1 - u) < 0.0f) {
                    const BackPath path = BackPathOf(*this, u, s);
                    if (Math::Dot(nu, path.direction) <= 0.0f) {
                        candA = true;
                        Math::Point2D q1;
                        // A foot that did not move cannot enter the circle.
                        if (Sweeps(path.length) &&
                            SingleExit(Math::Ray2D(u, path.direction), K0, q1)) {
                            const float O = (u - q1).Length();
                            const Math::Vector2D m = Unit(q1 - C0);
                            const float penetration = Math::Dot(q1 - frameEnd(u), m);
                            if (path.length >= O) {
                                recordA((path.length - O) / path.length, q1, m, penetration);
                            } else {
                                const float depth = NonNegative(Math::Dot(q1 - u, m));
                                if (budgetA > depth) {
                                    budgetA = depth;
                                    recordA(0.0f, q1, m, penetration);
                                }
                            }
                        }
                    }
                } else {
                    const Math::Point2D ends[2] = {b0, b1};
                    float O[2] = {kNoCrossing, kNoCrossing};
                    float N[2] = {0.0f, 0.0f};
                    Math::Point2D e[2];
                    for (int k = 0; k < 2; ++k) {
                        const Math::Classification where = ends[k].ClassifyToCircle(K0);
                        if (where == Math::OUTSIDE)
                            continue;
                        const BackPath path = BackPathOf(*this, ends[k], s);
                        N[k] = path.length;
                        if (Math::Dot(nu, path.direction) > 0.0f)
                            continue;
                        candA = true;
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
                    if (O[k] != kNoCrossing) {
                        const Math::Vector2D m = Unit(e[k] - C0);
                        const float penetration = Math::Dot(e[k] - frameEnd(ends[k]), m);
                        if (O[k] <= N[k]) {
                            recordA(O[k] / N[k], e[k], m, penetration);
                        } else {
                            const float depth = Math::Dot(e[k] - ends[k], m);
                            if (budgetA > depth) {
                                budgetA = depth;
                                recordA(0.0f, e[k], m, penetration);
                            }
                        }
                    }
                }
            } else if (r == dist && Math::Dot(b0 - u, b1 - u) <= 0.0f) {
                const BackPath path = BackPathOf(*this, u, s);
                if (Math::Dot(nu, path.direction) <= 0.0f) {
                    candA = true;
                    const Math::Vector2D m = Unit(u - C0);
                    recordA(1.0f, u, m, Math::Dot(u - frameEnd(u), m));
                }
            }

            // ---- B half: the circle moves, the segment stays at its end pose ----
            if (hitA)
                continue;
            const Math::Point2D Cend = B.InterpolatePoint(B.localCircles[c]->center, 1.0f);
            const Math::Point2D L = C0 - nu * r;
            Math::Vector2D w = C1 - C0;
            const float N = w.Length();
            w.Normalize();
            bool rayMet = false;
            if (Math::Dot(nu, w) <= 0.0f) {
                candB = true;
                Math::Point2D l;
                Math::LineSegment2D overlap;
                Math::Classification cls = Math::NOT_INTERSECTING;
                if (Sweeps(N))
                    cls = seg.ClassifyToRay(Math::Ray2D(L, w), l, overlap);
                if (cls == Math::INTERSECTING) {
                    rayMet = true;
                    const float O = (l - L).Length();
                    if (N >= O)
                        recordB(O / N, l, nu, Math::Dot((Cend - nu * r) - l, -nu));
                } else if (cls == Math::OVERLAPPING) {
                    rayMet = true;
                    const float O0 = (b0 - L).Length(), O1 = (b1 - L).Length();
                    const float O = O0 < O1 ? O0 : O1;
                    if (N >= O)
                        recordB(O / N, L, Unit(C0 - L), 0.0f);
                } else if (seg.ClassifyToRay(Math::Ray2D(L, nu), l, overlap) == Math::INTERSECTING) {
                    // The circle already reaches behind the segment's front.
                    const float depth = (L - l).Length();
                    if (budgetB > depth) {
                        budgetB = depth;
                        Math::Point2D foot;
                        const float penetration = (Cend - nu * r).DistanceToLine(b0, d, foot);
                        recordB(0.0f, L, nu, penetration);
                    }
                }
            }
            if (rayMet)
                continue;
            const Math::Point2D ends[2] = {b0, b1};
            float O[2] = {kNoCrossing, kNoCrossing};
            BackPath paths[2];
            for (int k = 0; k < 2; ++k) {
                paths[k] = BackPathOf(B, ends[k], s);
                if (Math::Dot(nu, paths[k].direction) < 0.0f)
                    continue;
                candB = true;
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
                recordB(tau, ends[k], m, Math::Dot(ends[k] - (Cend - m * r), m));
            } else if (Math::Dot(nu, path.direction) >= 0.0f && Sweeps(path.length)) {
                Math::Point2D exit;
                if (SingleExit(Math::Ray2D(ends[k], -path.direction), K0, exit)) {
                    const float depth = (exit - ends[k]).Length();
                    if (budgetB > depth) {
                        budgetB = depth;
                        const Math::Vector2D m = Unit(C0 - ends[k]);
                        recordB(0.0f, ends[k], m, Math::Dot(ends[k] - (Cend - m * r), m));
                    }
                }
            }
        }
    }

    // A side without contacts of its own receives the other's last one.
    const bool recordedA = sideA.recorded, recordedB = sideB.recorded;
    if (recordedA && !candB && !hitB) {
        if (tB > 1.0f)
            tB = 1.0f;
        hitB = true;
        AppendMirror(sideA, *sideB.slot);
    } else if (recordedA && !hitB) {
        AppendMirror(sideA, *sideB.slot);
    }
    if (recordedB && !candA && !hitA) {
        if (tA > 1.0f)
            tA = 1.0f;
        hitA = true;
        AppendMirror(sideB, *sideA.slot);
    } else if (recordedB && !hitA) {
        AppendMirror(sideB, *sideA.slot);
    }
}

} // namespace Collision2D
