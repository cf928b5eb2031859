// Circles of two moving objects, one sub-step. Each pair is swept twice with
// one circle standing: first the receiver's circle moves against the other's
// at the sub-step's start, then the other's moves against the receiver's at
// the sub-step's end.
#include "collision/dynamic/Collision_DynamicObject.h"

#include <cmath>

#include "collision/Collision_CollisionFrame.h"
#include "collision/dynamic/Collision_SweptContacts.h"
#include "math/Math_Line2D.h"

namespace Collision2D {

using namespace Swept;

namespace {

struct Sweep {
    Math::Point2D P, E;      // mover's centre at the sub-step's start and end
    float rM = 0.0f;
    Math::Point2D Q;         // resting centre
    float rR = 0.0f;
    Math::Point2D Pp;        // mover's centre for the penetration of a contact
    Math::Point2D Pold;      // ... of an overlap
};

struct Found {
    float t;
    Math::Point2D point;
    Math::Vector2D normal;
    float penetration;
};

// False when the pair gives no contact. approach is set when the mover heads
// towards the resting circle; bound is the overlap limit of the direction.
bool RunSweep(const Sweep& w, bool& approach, float& bound, Found& out)
{
    const Math::Vector2D e = w.Q - w.P;
    const float dist0 = e.Length();
    const Math::Vector2D eHat = Unit(e);
    const Math::Vector2D g = w.E - w.P;
    const float len = g.Length();
    const Math::Vector2D gHat = Unit(g);
    if (!(Math::Dot(eHat, gHat) >= 0.0f))
        return false;
    approach = true;
    const float R = w.rM + w.rR;

    if (!Sweeps(len)) {
        // A circle that stands still can only report an overlap already there.
        const float depth = R - dist0;
        if (!(dist0 < R) || !(bound > depth))
            return false;
        bound = depth;
        const Math::Vector2D n = Unit(w.P - w.Q);
        out.t = 0.0f;
        out.normal = n;
        out.point = w.Q + n * w.rR;
        out.penetration = NonNegative(Math::Dot(-n, (w.Pold - n * w.rM) - out.point));
        return true;
    }

    Math::Point2D F;
    const float D = w.P.DistanceToLine(Math::Line2D(w.Q, Math::Vector2D(-gHat.y, gHat.x)), F);
    const float C = (w.Q - F).Length();
    if (!(C <= R))
        return false;
    const float diff = float(double(R) * double(R) - double(C * C));
    const float H = std::sqrt(diff > 0.0f ? diff : 0.0f);
    const float d = D - H;
    Math::Point2D centre = F - gHat * H;
    if (d >= 0.0f) {
        if (d > len)
            return false;
        out.t = d / len;
        const Math::Vector2D n = Unit(centre - w.Q);
        out.normal = n;
        out.point = w.Q + n * w.rR;
        out.penetration = NonNegative(Math::Dot(-n, (w.Pp - n * w.rM) - out.point));
        return true;
    }
    const float depth = R - dist0;
    if (!(bound > depth))
        return false;
    bound = depth;
    out.t = 0.0f;
    const Math::Vector2D n = Unit(centre - w.Q);
    out.normal = n;
    out.point = w.Q + n * w.rR;
    out.penetration = NonNegative(Math::Dot(-n, (w.Pold - n * w.rM) - out.point));
    return true;
}

} // namespace

void DynamicObject::CheckCirclesVsCircles(DynamicObject& B, uint8_t, const SubStep& step,
                                          PairSide& resultA, PairSide& resultB)
{
    const float s = step.s;
    const float i = step.i;
    bool& hitA = resultA.hit;
    bool& hitB = resultB.hit;
    float boundA = collisionThickness, boundB = B.collisionThickness;
    bool approachA = false, approachB = false;
    const float t0 = (i - 1.0f) * s;
    const float t1 = i * s;

    SideRecorder sideA(CurrentSlot(*this), resultA.time, hitA), sideB(CurrentSlot(B), resultB.time, hitB);

    for (size_t a = 0; a < circleCount; ++a) {
        const Math::Point2D localA = localCircles[a]->center;
        Math::Point2D cA0, cA1;
        const float rA = StepCircle(a, i, t0, t1, cA0, cA1);
        const int32_t idA = CircleUserId(a);
        for (size_t b = 0; b < B.circleCount; ++b) {
            const Math::Point2D localB = B.localCircles[b]->center;
            Math::Point2D cB0, cB1;
            const float rB = B.StepCircle(b, i, t0, t1, cB0, cB1);
            const int32_t idB = B.CircleUserId(b);
            Found f;

            Sweep first;
            first.P = cA0;
            first.E = cA1;
            first.rM = rA;
            first.Q = cB0;
            first.rR = rB;
            first.Pp = InterpolatePoint(localA, t0);
            first.Pold = oldCircles[a]->center;
            if (RunSweep(first, approachA, boundA, f))
                sideA.Record(f.t, true, 1, &f.point, &f.normal, f.penetration, idB, idA, false);
            if (hitA)
                continue;
            Sweep second;
            second.P = cB0;
            second.E = cB1;
            second.rM = rB;
            second.Q = cA1;
            second.rR = rA;
            second.Pp = B.InterpolatePoint(localB, t1);
            second.Pold = B.oldCircles[b]->center;
            if (RunSweep(second, approachB, boundB, f))
                sideB.Record(f.t, true, 1, &f.point, &f.normal, f.penetration, idA, idB, false);
        }
    }

    // A side that passed no candidate of its own receives the other's last contact.
    if (!hitA)
        MirrorLastInto(sideB, sideA, approachA);
    if (!hitB)
        MirrorLastInto(sideA, sideB, approachB);
}

} // namespace Collision2D
