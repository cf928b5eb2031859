// Objects that did not move this frame: every intersection of their shapes,
// as they stand, with a static shape or with the shapes of another resting
// object. No times and no overlap limit.
#include "collision/dynamic/Collision_DynamicObject.h"

#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/dynamic/Collision_SweptContacts.h"

namespace Collision2D {

using namespace Swept;

namespace {

// Points of a classification, and how many of them it gave.
uint32_t SegmentPoints(Math::Classification c, const Math::Point2D& point,
                       const Math::LineSegment2D& overlap, Math::Point2D out[2])
{
    // An INTERSECTING result gives the single crossing point. An OVERLAPPING result gives both
    // ends of the shared piece. Every other class gives 0, which callers treat as no contact.
    if (c == Math::INTERSECTING) {
        out[0] = point;
        return 1;
    }
    if (c == Math::OVERLAPPING) {
        out[0] = overlap.A;
        out[1] = overlap.B;
        return 2;
    }
    return 0;
}

uint32_t LineCirclePoints(Math::Classification c)
{
    // TANGENT and ONE_POINT each give one point, so only pts[0] is meaningful and pts[1] is
    // ignored.
    if (c == Math::TANGENT || c == Math::ONE_POINT)
        return 1;
    return c == Math::TWO_POINTS ? 2 : 0;
}

uint32_t CircleCirclePoints(Math::Classification c)
{
    // Any classification other than these three, such as circles apart, gives no points.
    if (c == Math::TWO_POINTS)
        return 2;
    return c == Math::TOUCHING_INSIDE || c == Math::TOUCHING_OUTSIDE ? 1 : 0;
}

// One intersecting pair of two resting objects: a record on the testing
// object and its mirror on the other, both counted at once.
void RecordPair(DynamicObject& a, DynamicObject& b, bool intoCircles, uint32_t n,
                const Math::Point2D* p, const Math::Vector2D& normal, int32_t otherId,
                int32_t ownId, bool ownIsSegment)
{
    // Each list is chosen by the kind of the other shape. In a segment-versus-circle pair, the
    // testing object's record goes to circles (intoCircles) and the mirror goes to B's segment
    // list (!ownIsSegment). Both slots are committed only after the mirror is copied.
    DGEO_C& slotA = CurrentSlot(a);
    DGEO_C& slotB = CurrentSlot(b);
    // The normal is duplicated because FillContact takes one normal per point, and n is at most 2.
    // The time is 0 because neither object moved.
    const Math::Vector2D normals[2] = {normal, normal};
    ShapeContact_C& mine = NextSlot(slotA, intoCircles);
    FillContact(mine, n, p, normals, 0.0f, otherId, ownId, ownIsSegment);
    ShapeContact_C& theirs = NextSlot(slotB, !ownIsSegment);
    MirrorContact(mine, ownIsSegment, theirs, !intoCircles);
    CommitSlot(slotA, intoCircles);
    CommitSlot(slotB, !ownIsSegment);
}

} // namespace

void DynamicObject::CheckStaticLineSegmentIdle(StaticCollisionLineSegment& segment, uint8_t layerId)
{
    if (!currentCollisionFrame || !segment.GetLineSegment())
        return;
    const Math::LineSegment2D& S = *segment.GetLineSegment();
    // Every contact with this static segment uses the segment's front normal, whichever own shape
    // touched it.
    const Math::Vector2D nS = FrontNormal(S);
    // All hits against this segment go into one record. The result counter advances only when
    // something was found, so an empty test leaves the slot free for the next call.
    StaticRecorder rec(results.staticLineSegmentResults[size_t(results.currentLNS_CNumber)]);
    for (size_t k = 0; k < lineSegmentCount; ++k) {
        Math::Point2D point, pts[2];
        Math::LineSegment2D overlap;
        // The old world shapes are used because Update places them at oldPosition and
        // oldOrientation, the resting pose.
        const Math::Classification c = oldLineSegments[k]->ClassifyToLineSegment(S, point, overlap);
        if (const uint32_t n = SegmentPoints(c, point, overlap, pts))
            rec.Append(n, pts, nS, LineSegmentUserId(k), true);
    }
    for (size_t k = 0; k < circleCount; ++k) {
        Math::Point2D pts[2];
        const Math::Classification c = oldCircles[k]->ClassifyToLineSegment(S, pts[0], pts[1]);
        if (const uint32_t n = LineCirclePoints(c))
            rec.Append(n, pts, nS, CircleUserId(k), false);
    }
    if (!rec.found)
        return;
    // The record is stamped with the static shape, the layer and the pose the shapes were tested
    // at.
    rec.Finish(segment, layerId, oldPosition, oldOrientation);
    results.NextLNS_C();
}

void DynamicObject::CheckStaticCircleIdle(StaticCollisionCircle& circle, uint8_t layerId)
{
    if (!currentCollisionFrame || !circle.GetCircle())
        return;
    const Math::Circle2D& S = *circle.GetCircle();
    StaticRecorder rec(results.staticCircleResults[size_t(results.currentCIR_CNumber)]);
    for (size_t k = 0; k < lineSegmentCount; ++k) {
        const Math::LineSegment2D& seg = *oldLineSegments[k];
        const Math::Vector2D u = Unit(seg.B - seg.A);
        Math::Point2D pts[2];
        const Math::Classification c = seg.ClassifyToCircle(S, pts[0], pts[1]);
        // The normal is the own segment's direction turned clockwise. For example, a segment from
        // (0,0) to (2,0) gives u=(1,0) and a normal of (0,-1).
        if (const uint32_t n = LineCirclePoints(c))
            rec.Append(n, pts, Math::Vector2D(u.y, -u.x), LineSegmentUserId(k), true);
    }
    for (size_t k = 0; k < circleCount; ++k) {
        const Math::Circle2D& own = *oldCircles[k];
        Math::Point2D pts[2];
        const Math::Classification c = own.ClassifyToCircle(S, pts[0], pts[1]);
        if (const uint32_t n = CircleCirclePoints(c))
            rec.Append(n, pts, Unit(own.center - S.center), CircleUserId(k), false);
    }
    if (!rec.found)
        return;
    rec.Finish(circle, layerId, oldPosition, oldOrientation);
    results.NextCIR_C();
}

bool DynamicObject::CheckLineSegmentsVsLineSegmentsIdle(DynamicObject& B, uint8_t)
{
    // Unlike the static tests, each intersecting pair becomes its own record on both objects. The
    // layer argument is unused, and the result says whether any pair was recorded.
    bool any = false;
    for (size_t a = 0; a < lineSegmentCount; ++a)
        for (size_t b = 0; b < B.lineSegmentCount; ++b) {
            const Math::LineSegment2D& other = *B.oldLineSegments[b];
            Math::Point2D point, pts[2];
            Math::LineSegment2D overlap;
            const Math::Classification c =
                oldLineSegments[a]->ClassifyToLineSegment(other, point, overlap);
            if (const uint32_t n = SegmentPoints(c, point, overlap, pts)) {
                // The normal is the other object's segment front normal, matching the static
                // segment test.
                RecordPair(*this, B, false, n, pts, FrontNormal(other), B.LineSegmentUserId(b),
                           LineSegmentUserId(a), true);
                any = true;
            }
        }
    return any;
}

bool DynamicObject::CheckLineSegmentsVsCirclesIdle(DynamicObject& B, uint8_t)
{
    bool any = false;
    for (size_t a = 0; a < lineSegmentCount; ++a) {
        const Math::LineSegment2D& seg = *oldLineSegments[a];
        const Math::Vector2D u = Unit(seg.B - seg.A);
        for (size_t b = 0; b < B.circleCount; ++b) {
            Math::Point2D pts[2];
            const Math::Classification c = seg.ClassifyToCircle(*B.oldCircles[b], pts[0], pts[1]);
            if (const uint32_t n = LineCirclePoints(c)) {
                // The normal comes from this object's segment, turned clockwise as in
                // CheckStaticCircleIdle.
                RecordPair(*this, B, true, n, pts, Math::Vector2D(u.y, -u.x), B.CircleUserId(b),
                           LineSegmentUserId(a), true);
                any = true;
            }
        }
    }
    return any;
}

bool DynamicObject::CheckCirclesVsLineSegmentsIdle(DynamicObject& B, uint8_t)
{
    bool any = false;
    for (size_t a = 0; a < circleCount; ++a)
        for (size_t b = 0; b < B.lineSegmentCount; ++b) {
            const Math::LineSegment2D& seg = *B.oldLineSegments[b];
            Math::Point2D pts[2];
            const Math::Classification c = oldCircles[a]->ClassifyToLineSegment(seg, pts[0], pts[1]);
            if (const uint32_t n = LineCirclePoints(c)) {
                RecordPair(*this, B, false, n, pts, FrontNormal(seg), B.LineSegmentUserId(b),
                           CircleUserId(a), false);
                any = true;
            }
        }
    return any;
}

bool DynamicObject::CheckCirclesVsCirclesIdle(DynamicObject& B, uint8_t)
{
    bool any = false;
    for (size_t a = 0; a < circleCount; ++a)
        for (size_t b = 0; b < B.circleCount; ++b) {
            const Math::Circle2D& mine = *oldCircles[a];
            const Math::Circle2D& other = *B.oldCircles[b];
            Math::Point2D pts[2];
            const Math::Classification c = mine.ClassifyToCircle(other, pts[0], pts[1]);
            if (const uint32_t n = CircleCirclePoints(c)) {
                // The normal points from the other circle's centre towards this one's.
                RecordPair(*this, B, true, n, pts, Unit(mine.center - other.center),
                           B.CircleUserId(b), CircleUserId(a), false);
                any = true;
            }
        }
    return any;
}

} // namespace Collision2D
