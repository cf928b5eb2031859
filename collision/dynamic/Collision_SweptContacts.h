#pragma once

// Helpers shared by the swept tests: unit vectors, the earliest-contact rule
// and the writing and mirroring of contact records.

#include <cmath>
#include <cstdint>

#include "collision/Collision_Records.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "collision/dynamic/Collision_SweptTime.h"
#include "core/Core_Assert.h"
#include "math/Math_Classification.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace Collision2D {
namespace Swept {

// Distance that stands for "no crossing found".
constexpr float kNoCrossing = 2000000.0f;

// Below this a motion is no sweep: its direction is undefined and dividing
// by its length would give no finite time.
inline bool Sweeps(float length) { return length >= Math::kEpsilon; }


// The end crossings a segment pair may have in a sub-step: an end of the
// moving segment crossing the held one, or an end of the held segment
// crossing the moving one.
enum EndCrossing { kMovingA, kMovingB, kHeldA, kHeldB };

// Which end crossings make the contact of a segment pair. The moving ends
// come first, then the held ends; of two crossings the nearer one is
// recorded alone by one(k), and two at the same distance together by
// two(first, second), the first giving the time.
template <class Mark, class One, class Two>
void PickEndCrossings(const Mark& movingA, const Mark& movingB, const Mark& heldA,
                      const Mark& heldB, One one, Two two)
{
    const Mark* mark[4] = {&movingA, &movingB, &heldA, &heldB};
    auto nearer = [&](EndCrossing first, EndCrossing second) {
        if (Math::IsNear(mark[first]->distance, mark[second]->distance, Math::kEpsilon))
            two(first, second);
        else if (mark[second]->distance > mark[first]->distance)
            one(first);
        else
            one(second);
    };
    if (movingA.set && movingB.set)
        nearer(kMovingA, kMovingB);
    else if (movingA.set && heldA.set)
        nearer(kMovingA, kHeldA);
    else if (movingA.set)
        one(kMovingA);
    else if (movingB.set && heldB.set)
        nearer(kMovingB, kHeldB);
    else if (movingB.set)
        one(kMovingB);
    else if (heldA.set && heldB.set)
        nearer(kHeldA, kHeldB);
    else if (heldA.set)
        one(kHeldA);
    else if (heldB.set)
        one(kHeldB);
}

inline Math::Vector2D Unit(const Math::Vector2D& v)
{
    Math::Vector2D u = v;
    u.Normalize();
    return u;
}

// The left normal of the direction from a to b: the segment's front side.
inline Math::Vector2D FrontNormal(const Math::Point2D& a, const Math::Point2D& b)
{
    const Math::Vector2D d = Unit(b - a);
    return Math::Vector2D(-d.y, d.x);
}

inline Math::Vector2D FrontNormal(const Math::LineSegment2D& s) { return FrontNormal(s.A, s.B); }

inline float NonNegative(float v) { return v > 0.0f ? v : 0.0f; }

// The record of a DGEO_C list that the next contact goes into.
inline ShapeContact_C& NextSlot(DGEO_C& g, bool circles)
{
    return circles ? static_cast<ShapeContact_C&>(g.circles[size_t(g.currentCirclesNumber)])
                   : static_cast<ShapeContact_C&>(g.lineSegments[size_t(g.currentLineSegmentsNumber)]);
}

// The DGEO_C record that this pass of a pair fills.
inline DGEO_C& CurrentSlot(DynamicObject& o)
{
    return o.results.geometricResults[size_t(o.results.currentDGEO_CNumber)];
}

// The way a point of an object took over a sub-step of fraction s, followed
// back from where it is at the sub-step's end.
struct BackPath {
    Math::Point2D start;   // where the point was at the sub-step's start
    Math::Vector2D direction;
    float length;
};

inline BackPath BackPathOf(const DynamicObject& o, const Math::Point2D& p, float s)
{
    const Math::Vector2D offset = p - o.stepPosition;
    const Math::Vector2D q = o.MovePointBackward(offset, s);
    BackPath b;
    b.start = o.stepPosition + q;
    Math::Vector2D v = q - offset;
    b.length = v.Length();
    v.Normalize();
    b.direction = v;
    return b;
}

inline void CommitSlot(DGEO_C& g, bool circles)
{
    if (circles)
        g.NextCIR_C();
    else
        g.NextLNS_C();
}

inline void DropAll(DGEO_C& g)
{
    g.currentCirclesNumber = 0;
    g.currentLineSegmentsNumber = 0;
}

// One point of a contact record. ownIsSegment tells which user-id entry holds
// the recording side's own shape; the other entry is cleared so a reused slot
// keeps nothing of an earlier contact.
inline void FillContact(ShapeContact_C& r, uint32_t points, const Math::Point2D* p,
                        const Math::Vector2D* n, float penetration, int32_t otherUserId,
                        int32_t ownUserId, bool ownIsSegment)
{
    r.numberOfIntersectedPoints = points;
    for (uint32_t k = 0; k < points && k < 4; ++k) {
        r.contactPoint[k] = p[k];
        r.normal[k] = n[k];
    }
    r.penetrationDistance = NonNegative(penetration);
    r.userId = uint32_t(otherUserId);
    r.myLineSegmentUserId[0] = ownIsSegment ? ownUserId : NO_USER_ID;
    r.myCircleUserId[0] = ownIsSegment ? NO_USER_ID : ownUserId;
}

// The other side's view of a contact: same points, opposite normals, the
// user ids exchanged.
inline void MirrorContact(const ShapeContact_C& src, bool srcOwnIsSegment, ShapeContact_C& dst,
                          bool dstOwnIsSegment)
{
    const uint32_t n = src.numberOfIntersectedPoints < 4 ? src.numberOfIntersectedPoints : 4;
    dst.numberOfIntersectedPoints = n;
    for (uint32_t k = 0; k < n; ++k) {
        dst.contactPoint[k] = src.contactPoint[k];
        dst.normal[k] = -src.normal[k];
    }
    dst.penetrationDistance = src.penetrationDistance;
    const int32_t srcOwn = srcOwnIsSegment ? src.myLineSegmentUserId[0] : src.myCircleUserId[0];
    dst.userId = uint32_t(srcOwn);
    dst.myLineSegmentUserId[0] = dstOwnIsSegment ? int32_t(src.userId) : NO_USER_ID;
    dst.myCircleUserId[0] = dstOwnIsSegment ? NO_USER_ID : int32_t(src.userId);
}

// Contacts of one side within one call of a pair test: the side's slot, its
// best time and hit flag, and the last contact recorded for it.
struct SideRecorder {
    SideRecorder(DGEO_C& s, float& b, bool& h, DGEO_C* p = nullptr)
        : slot(&s), best(&b), hit(&h), partner(p)
    {
    }

    DGEO_C* slot = nullptr;
    float* best = nullptr;
    bool* hit = nullptr;
    // A second slot emptied together with this side's, so that mirrors made
    // of contacts later superseded do not outlive them (resting partner).
    DGEO_C* partner = nullptr;
    bool recorded = false;
    bool lastInCircles = false;
    bool lastOwnIsSegment = false;
    ShapeContact_C last;

    // The earliest-contact rule for a contact at time t: the record to fill,
    // or null when the contact is ignored. Sets the hit flag for every valid
    // time, also for an ignored contact.
    ShapeContact_C* Claim(float t, bool inCircles)
    {
        QUILL_ASSERT(StepTime(*best));
        if (!ValidTime(t))
            return nullptr;
        *hit = true;
        if (t > *best)
            return nullptr;
        if (t < *best) {
            *best = t;
            DropAll(*slot);
            if (partner)
                DropAll(*partner);
        }
        return &NextSlot(*slot, inCircles);
    }

    // Time-1 contacts of the segment tests: they start a list only when the
    // side has no contact yet, and otherwise join the list of the earlier time.
    ShapeContact_C* ClaimEnd(bool inCircles)
    {
        QUILL_ASSERT(StepTime(*best));
        *hit = true;
        if (*best > 1.0f) {
            *best = 1.0f;
            DropAll(*slot);
            if (partner)
                DropAll(*partner);
        }
        return &NextSlot(*slot, inCircles);
    }

    // Commits the record just filled and keeps it for mirroring.
    void Commit(ShapeContact_C& r, bool inCircles, bool ownIsSegment)
    {
        last = r;
        lastInCircles = inCircles;
        lastOwnIsSegment = ownIsSegment;
        recorded = true;
        CommitSlot(*slot, inCircles);
    }

    void Record(float t, bool inCircles, uint32_t points, const Math::Point2D* p,
                const Math::Vector2D* n, float penetration, int32_t otherUserId,
                int32_t ownUserId, bool ownIsSegment)
    {
        if (ShapeContact_C* r = Claim(t, inCircles)) {
            FillContact(*r, points, p, n, penetration, otherUserId, ownUserId, ownIsSegment);
            Commit(*r, inCircles, ownIsSegment);
        }
    }

    void RecordAtEnd(bool inCircles, const Math::Point2D& p, const Math::Vector2D& n,
                     float penetration, int32_t otherUserId, int32_t ownUserId, bool ownIsSegment)
    {
        ShapeContact_C* r = ClaimEnd(inCircles);
        FillContact(*r, 1, &p, &n, penetration, otherUserId, ownUserId, ownIsSegment);
        Commit(*r, inCircles, ownIsSegment);
    }
};

// Appends to the other side's slot a mirror of the last contact recorded by
// `from`. The mirror goes into the list of the recording side's shape kind.
inline void AppendMirror(const SideRecorder& from, DGEO_C& to)
{
    const bool inCircles = !from.lastOwnIsSegment;
    ShapeContact_C& r = NextSlot(to, inCircles);
    MirrorContact(from.last, from.lastOwnIsSegment, r, !from.lastInCircles);
    CommitSlot(to, inCircles);
}

// Gives `to`, which has no contact of its own, a mirror of the last contact
// `from` recorded; a side without a candidate of its own also takes it as a
// contact at the sub-step's end at the latest.
inline void MirrorLastInto(const SideRecorder& from, SideRecorder& to, bool toHadCandidate)
{
    if (!from.recorded)
        return;
    AppendMirror(from, *to.slot);
    if (!toHadCandidate) {
        if (*to.best > 1.0f)
            *to.best = 1.0f;
        *to.hit = true;
    }
}

// The contact record that a static-shape test fills, with up to four points.
// Keeps the best time and the add rules of those tests.
struct StaticRecorder {
    // Starts the record in `slot` with no points.
    explicit StaticRecorder(ShapeContact_C& slot) : record(&slot)
    {
        slot.numberOfIntersectedPoints = 0;
    }

    ShapeContact_C* record;
    float best = kNoTime;
    bool found = false;

    // Adds n (1 or 2) points at time t; false when the contact is dropped.
    bool Add(float t, uint32_t n, const Math::Point2D* p, const Math::Vector2D& normal,
             float penetration, int32_t ownUserId, bool ownIsSegment)
    {
        if (!ValidTime(t))
            return false;
        found = true;
        uint32_t& count = record->numberOfIntersectedPoints;
        if (best < t)
            return false;
        if (best > t) {
            best = t;
            count = n;
        } else {
            count = count + n < 4 ? count + n : 4;
        }
        Fill(n, p, normal, penetration, ownUserId, ownIsSegment);
        return true;
    }

    // A time-1 contact: it starts the list only when nothing was found yet.
    void AddAtEnd(const Math::Point2D& p, const Math::Vector2D& normal, float penetration,
                  int32_t ownUserId, bool ownIsSegment)
    {
        found = true;
        uint32_t& count = record->numberOfIntersectedPoints;
        if (best > 1.0f) {
            best = 1.0f;
            count = 1;
        } else {
            count = count + 1 < 4 ? count + 1 : 4;
        }
        Fill(1, &p, normal, penetration, ownUserId, ownIsSegment);
    }

    // Names the static shape met and the object's pose at the contact.
    template <class Shape>
    void Finish(const Shape& shape, uint8_t layerId, const Math::Point2D& at, float orientation)
    {
        QUILL_ASSERT_MSG(StepTime(best), "a contact's time lies within its sub-step");
        record->id = shape.CollisionIdIn(layerId);
        record->userId = uint32_t(shape.GetUserId());
        record->owner = shape.GetOwner();
        record->contactPosition = at;
        record->contactOrientation = orientation;
    }

    // Closes the record of a sweep whose contact came in sub-step k (from
    // 1) of share h: the shape met and the object's pose at the contact.
    // False when the sweep found no contact.
    template <class Shape>
    bool FinishSweep(const Shape& shape, uint8_t layerId, const DynamicObject& o, int32_t k, float h)
    {
        if (!found || !(best <= 1.0f))
            return false;
        QUILL_ASSERT_MSG(ValidTime(best), "a contact's time lies within its sub-step");
        const float tc = float(k - 1) * h + best * h;
        Finish(shape, layerId, o.PositionAt(tc), o.OrientationAt(tc));
        return true;
    }

    // Appends n points with no time (tests of objects at rest).
    void Append(uint32_t n, const Math::Point2D* p, const Math::Vector2D& normal,
                int32_t ownUserId, bool ownIsSegment)
    {
        found = true;
        uint32_t& count = record->numberOfIntersectedPoints;
        count = count + n < 4 ? count + n : 4;
        Fill(n, p, normal, 0.0f, ownUserId, ownIsSegment);
    }

private:
    void Fill(uint32_t n, const Math::Point2D* p, const Math::Vector2D& normal, float penetration,
              int32_t ownUserId, bool ownIsSegment)
    {
        const uint32_t count = record->numberOfIntersectedPoints;
        QUILL_ASSERT(n <= count && count <= 4);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t slot = count - n + k;
            record->contactPoint[slot] = p[k];
            record->normal[slot] = normal;
            record->myLineSegmentUserId[slot] = ownIsSegment ? ownUserId : NO_USER_ID;
            record->myCircleUserId[slot] = ownIsSegment ? NO_USER_ID : ownUserId;
        }
        record->penetrationDistance = NonNegative(penetration);
    }
};

} // namespace Swept
} // namespace Collision2D
