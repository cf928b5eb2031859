// Swept tests between two objects that both moved this frame.
#include <gtest/gtest.h>

#include "DynamicTestSupport.h"
#include "collision/dynamic/Collision_SweptContacts.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

// One shape-pair call over the whole motion as a single sub-step.
struct Call {
    // Holds each side's hit flag and best time, and is passed by reference into every shape-pair
    // test. A test can set time beforehand to stand for an earlier contact.
    DynamicObject::PairSide a, b;
};

} // namespace

// ---- the earliest-contact rule ----

TEST(EarliestContactRule, EarlierTimesReplaceEqualTimesJoin)
{
    // A strictly earlier time clears the slot and replaces its contacts, and an equal time adds to
    // them. For example, 0.6 then 0.3 then 0.3 keeps the two contacts at 0.3.
    struct Case {
        std::vector<float> times;
        int32_t kept;
        float best;
    } cases[] = {
        {{0.6f, 0.3f, 0.3f}, 2, 0.3f},
        {{0.3f, 0.6f}, 1, 0.3f},
        {{0.5f, 0.5f, 0.5f}, 3, 0.5f},
        {{0.9f, 0.1f, 0.2f}, 1, 0.1f},
    };
    for (const Case& c : cases) {
        DGEO_C slot;
        // 2.0 lies beyond any sub-step time in [0, 1], so the first valid record always wins.
        float best = 2.0f;
        bool hit = false;
        Swept::SideRecorder side(slot, best, hit);
        const Math::Point2D p;
        const Math::Vector2D n(0, 1);
        for (size_t k = 0; k < c.times.size(); ++k)
            side.Record(c.times[k], k % 2 == 0, 1, &p, &n, 0.0f, int32_t(k), 7, true);
        EXPECT_EQ(slot.currentCirclesNumber + slot.currentLineSegmentsNumber, c.kept);
        EXPECT_EQ(best, c.best);
        EXPECT_TRUE(hit);
    }
}

TEST(EarliestContactRule, TimesOutsideTheSubStepAreNeverRecorded)
{
    // NaN, a negative time, a time past 1 and infinity are all rejected, and leave hit and best
    // untouched.
    const float bad[] = {std::nanf(""), -0.1f, 1.5f, INFINITY};
    for (float t : bad) {
        DGEO_C slot;
        float best = 2.0f;
        bool hit = false;
        Swept::SideRecorder side(slot, best, hit);
        const Math::Point2D p;
        const Math::Vector2D n(0, 1);
        side.Record(t, true, 1, &p, &n, 0.0f, 1, 2, true);
        EXPECT_EQ(slot.currentCirclesNumber, 0) << t;
        EXPECT_FALSE(hit);
        EXPECT_EQ(best, 2.0f);
    }
}

// ---- circles against circles ----

TEST(MovingCircles, HeadOnPairTouchesAfterTwoUnits)
{
    // In this call B is held at x = 4 while A sweeps from 0 to 3. The radii add to 2, so A touches
    // at x = 2 after 2 of its 3 units, t = 2/3, at the point (3, 0).
    Actor actor;
    actor.Frame().Circle(0, 0, 1, 11);
    auto a = MakeObject(actor), b = MakeObject(actor);
    Move(*a, 0, 0, 3, 0);
    Move(*b, 4, 0, 1, 0);
    Call c;
    a->CheckCirclesVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_TRUE(c.a.hit);
    EXPECT_NEAR(c.a.time, 2.0f / 3.0f, 1e-6f);
    const DGEO_C& sa = Slot(*a);
    ASSERT_EQ(sa.currentCirclesNumber, 1);
    ExpectPoint(sa.circles[0].contactPoint[0], 3, 0);
    ExpectPoint(sa.circles[0].normal[0], -1, 0);
    EXPECT_EQ(sa.circles[0].penetrationDistance, 0.0f);
    EXPECT_EQ(sa.circles[0].userId, 11u);
    // B had no sweep of its own: a mirror at the sub-step's end.
    EXPECT_TRUE(c.b.hit);
    // The mirror record takes time 1, with the normal turned the other way.
    EXPECT_EQ(c.b.time, 1.0f);
    const DGEO_C& sb = Slot(*b);
    ASSERT_EQ(sb.currentCirclesNumber, 1);
    ExpectPoint(sb.circles[0].normal[0], 1, 0);
    ExpectPoint(sb.circles[0].contactPoint[0], 3, 0);
}

// A closes on B while B moves sideways. Radii of 1 add to 2, so a gap of 1.5 is an overlap of 0.5.
// That counts at time 0 only if the thickness is strictly greater: 0.6 does, 0.5 does not, and for
// a gap of 1 a thickness of 2 covers the overlap of 1.
TEST(MovingCircles, OverlapsCountOnlyBelowTheThickness)
{
    struct Case {
        float thickness;
        float gap;   // distance of the centres at the start
        bool contact;
    } cases[] = {
        {0.0f, 1.5f, false}, {0.6f, 1.5f, true}, {0.5f, 1.5f, false}, {2.0f, 1.0f, true},
    };
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    for (const Case& c : cases) {
        auto a = MakeObject(actor, c.thickness), b = MakeObject(actor, c.thickness);
        Move(*a, 0, 0, 1, 0);
        Move(*b, c.gap, 0, c.gap, 5);
        Call call;
        a->CheckCirclesVsCircles(*b, 0, DynamicObject::SubStep{}, call.a, call.b);
        EXPECT_EQ(Slot(*a).currentCirclesNumber, c.contact ? 1 : 0) << c.thickness;
        if (c.contact) {
            EXPECT_EQ(call.a.time, 0.0f);
        }
    }
}

// The thickness of 5 would cover the overlap of 1, but the circles move apart, so neither side
// records anything.
TEST(MovingCircles, CircleMovingAwayGivesNothingEvenOverlapping)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto a = MakeObject(actor, 5.0f), b = MakeObject(actor, 5.0f);
    Move(*a, 0, 0, -2, 0);
    Move(*b, 1, 0, 3, 0);
    Call c;
    a->CheckCirclesVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_FALSE(c.a.hit);
    EXPECT_FALSE(c.b.hit);
    EXPECT_EQ(Slot(*a).currentCirclesNumber + Slot(*b).currentCirclesNumber, 0);
}

// The circle contact at 2/3 is later than the preset 0.1. Neither slot is written, while hit and
// the time of 0.1 stay as they were.
TEST(MovingCircles, LaterThanASegmentContactLeavesTheSlotsAlone)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto a = MakeObject(actor), b = MakeObject(actor);
    Move(*a, 0, 0, 3, 0);
    Move(*b, 4, 0, 1, 0);
    Call c;
    c.a.time = 0.1f;   // as if a segment test had recorded at 0.1
    a->CheckCirclesVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_TRUE(c.a.hit);
    EXPECT_EQ(c.a.time, 0.1f);
    EXPECT_EQ(Slot(*a).currentCirclesNumber, 0);
    EXPECT_EQ(Slot(*b).currentCirclesNumber, 0);
}

// ---- segments against circles ----

TEST(MovingSegmentVsCircle, SegmentCuttingTheCircleRecordsTheExitOfItsFoot)
{
    // The circle is held at its start, centre (0, 3), so its bottom is at y = 2. The segment
    // reaches it after 2 of 2.5 units, t = 0.8, and the remaining 0.5 of travel is the
    // penetration.
    Actor segActor, circleActor;
    segActor.Frame().Segment(-2, 0, 2, 0, 21);   // faces +y
    circleActor.Frame().Circle(0, 0, 1, 31);
    auto a = MakeObject(segActor), b = MakeObject(circleActor);
    Move(*a, 0, 0, 0, 2.5f);
    Move(*b, 0, 3, 5, 3);
    Call c;
    a->CheckLineSegmentsVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_TRUE(c.a.hit);
    EXPECT_NEAR(c.a.time, 0.8f, 1e-6f);
    const DGEO_C& sa = Slot(*a);
    ASSERT_EQ(sa.currentCirclesNumber, 1);
    const CIR_C& r = sa.circles[0];
    ExpectPoint(r.contactPoint[0], 0, 2);
    ExpectPoint(r.normal[0], 0, -1);
    EXPECT_NEAR(r.penetrationDistance, 0.5f, 1e-5f);
    EXPECT_EQ(r.userId, 31u);
    // Each side records the other's user id along with its own shape's id.
    EXPECT_EQ(r.myLineSegmentUserId[0], 21);
    EXPECT_TRUE(c.b.hit);
    EXPECT_EQ(c.b.time, 1.0f);
    const DGEO_C& sb = Slot(*b);
    ASSERT_EQ(sb.currentLineSegmentsNumber, 1);
    ExpectPoint(sb.lineSegments[0].normal[0], 0, 1);
    EXPECT_EQ(sb.lineSegments[0].userId, 21u);
    EXPECT_EQ(sb.lineSegments[0].myCircleUserId[0], 31);
}

// The segment barely moves. The circle's bottom starts at 2 and reaches y = 0 after 2 of its 4
// units, t = 0.5. Only the segment's front face takes the contact.
TEST(MovingSegmentVsCircle, CircleMeetsTheFrontHalfWay)
{
    struct Case {
        bool reversed;
        bool contact;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& k : cases) {
        Actor segActor, circleActor;
        if (k.reversed)
            segActor.Frame().Segment(2, 0, -2, 0);   // faces -y, away from the circle
        else
            segActor.Frame().Segment(-2, 0, 2, 0);
        circleActor.Frame().Circle(0, 0, 1);
        auto a = MakeObject(segActor), b = MakeObject(circleActor);
        Move(*a, 0, 0, 0.0001f, 0);
        Move(*b, 0, 3, 0, -1);
        Call c;
        a->CheckLineSegmentsVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
        EXPECT_EQ(c.b.hit, k.contact);
        if (!k.contact)
            continue;
        EXPECT_NEAR(c.b.time, 0.5f, 1e-5f);
        ASSERT_EQ(Slot(*b).currentLineSegmentsNumber, 1);
        ExpectPoint(Slot(*b).lineSegments[0].normal[0], 0, 1);
        ExpectPoint(Slot(*b).lineSegments[0].contactPoint[0], 0, 0);
    }
}

// With thickness 4, depths 2 then 3 keep one contact and depths 3 then 2 keep two. A thickness of
// 1.5, below both depths, keeps none. Every contact kept is at time 0.
TEST(MovingSegmentVsCircle, RestingContactsSpendTheThicknessBudget)
{
    struct Case {
        float thickness;
        float firstDepth, secondDepth;
        int32_t contacts;
    } cases[] = {
        {4.0f, 2.0f, 3.0f, 1},
        {4.0f, 3.0f, 2.0f, 2},
        {1.5f, 2.0f, 3.0f, 0},
    };
    for (const Case& k : cases) {
        Actor segActor, circleActor;
        segActor.Frame().Segment(-2, 0, 2, 0);
        // Circles of radius 0.5 wholly behind the segment; the leading point
        // lies depth behind its front.
        circleActor.Frame().Circle(0, -k.firstDepth + 0.5f, 0.5f).Circle(1, -k.secondDepth + 0.5f, 0.5f);
        auto a = MakeObject(segActor), b = MakeObject(circleActor, k.thickness);
        Move(*a, 0, 0, 0, 0);
        Move(*b, 0, 0, 1, 0);   // along the segment: the ray runs parallel
        Call c;
        a->CheckLineSegmentsVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
        EXPECT_EQ(Slot(*b).currentLineSegmentsNumber, k.contacts) << k.thickness;
        if (k.contacts) {
            EXPECT_EQ(c.b.time, 0.0f);
        }
    }
}

// The segment ends exactly at the held circle's bottom, y = 2. Touching at the very end still
// counts, at time 1.
TEST(MovingSegmentVsCircle, LineTouchingTheCircleIsAContactAtTheEnd)
{
    Actor segActor, circleActor;
    segActor.Frame().Segment(-2, 0, 2, 0);
    circleActor.Frame().Circle(0, 0, 1);
    auto a = MakeObject(segActor), b = MakeObject(circleActor);
    Move(*a, 0, 0, 0, 2);
    Move(*b, 0, 3, 0, 3.5f);
    Call c;
    a->CheckLineSegmentsVsCircles(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_TRUE(c.a.hit);
    EXPECT_EQ(c.a.time, 1.0f);
    ExpectPoint(Slot(*a).circles[0].contactPoint[0], 0, 2);
}

// ---- segments against segments ----

namespace {

// A's segment faces down from y = 2 (its ends tilted by `tilt`), B's faces up at y = 0.
struct FacingSegments {
    // B stands still in each shape-pair call, while A drops from y = 2 to -2 and meets B's front
    // at y = 0 halfway.
    Actor segA, segB;
    std::unique_ptr<DynamicObject> a, b;
    FacingSegments(float tilt, bool backToBack = false)
    {
        if (backToBack)
            segA.Frame().Segment(-1, 0, 1, tilt, 5);   // faces up, away from B
        else
            segA.Frame().Segment(1, tilt, -1, 0, 5);
        segB.Frame().Segment(-2, 0, 2, 0, 6);
        a = MakeObject(segA);
        b = MakeObject(segB);
        Move(*a, 0, 2, 0, -2);
        Move(*b, 0, 0, 0.5f, 0);
    }
};

} // namespace

// A tilt of 0.0004 still counts as parallel and gives two points, while 0.001 gives one. The
// parallel tolerance lies between the two.
TEST(MovingSegments, FrontsMeetingGiveOneOrTwoPoints)
{
    struct Case {
        float tilt;
        uint32_t points;
    } cases[] = {{0.0f, 2}, {0.0004f, 2}, {0.001f, 1}};
    for (const Case& k : cases) {
        FacingSegments f(k.tilt);
        Call c;
        f.a->CheckLineSegmentsVsLineSegments(*f.b, 0, DynamicObject::SubStep{}, c.a, c.b);
        ASSERT_TRUE(c.a.hit) << k.tilt;
        const DGEO_C& sa = Slot(*f.a);
        ASSERT_EQ(sa.currentLineSegmentsNumber, 1);
        const LNS_C& r = sa.lineSegments[0];
        EXPECT_EQ(r.numberOfIntersectedPoints, k.points);
        EXPECT_NEAR(c.a.time, 0.5f, 2e-4f);
        ExpectPoint(r.normal[0], 0, 1);
        // The nearer end is the untilted one.
        ExpectPoint(r.contactPoint[k.points == 2 ? 1 : 0], -1, 0);
        EXPECT_EQ(r.userId, 6u);
        EXPECT_EQ(r.myLineSegmentUserId[0], 5);
        // B never moved in this call: it gets the mirror at the sub-step's end.
        EXPECT_TRUE(c.b.hit);
        EXPECT_EQ(c.b.time, 1.0f);
        const LNS_C& m = Slot(*f.b).lineSegments[0];
        EXPECT_EQ(Slot(*f.b).currentLineSegmentsNumber, 1);
        ExpectPoint(m.normal[0], 0, -1);
        EXPECT_EQ(m.userId, 5u);
        EXPECT_EQ(m.myLineSegmentUserId[0], 6);
    }
}

// A faces away from B, so it passes through without a record on either side.
TEST(MovingSegments, BackToBackSegmentsPassThrough)
{
    FacingSegments f(0.0f, true);
    Call c;
    f.a->CheckLineSegmentsVsLineSegments(*f.b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_FALSE(c.a.hit);
    EXPECT_EQ(Slot(*f.a).currentLineSegmentsNumber + Slot(*f.b).currentLineSegmentsNumber, 0);
}

// The segments already cross at the start. A's end lies 2 behind B's front, so a thickness of 4
// covers it and gives a contact at time 0 at (3, 0), while a thickness of 1 gives none.
TEST(MovingSegments, EndPointBehindWithinTheThicknessTouchesAtTimeZero)
{
    struct Case {
        float thickness;
        int32_t contacts;
    } cases[] = {{4.0f, 1}, {1.0f, 0}};
    for (const Case& k : cases) {
        Actor segA, segB;
        segA.Frame().Segment(3, -2, 3, 2);   // faces -x: its end (3, -2) lies 2 below B's front
        segB.Frame().Segment(-5, 0, 10, 0);  // its end (10, 0) lies 7 behind A's segment
        auto a = MakeObject(segA, k.thickness), b = MakeObject(segB);
        Move(*a, 0, 0, 0, -1);               // further down, away from B's segment
        Move(*b, 0, 0, 0.5f, 0);
        Call c;
        a->CheckLineSegmentsVsLineSegments(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
        EXPECT_EQ(Slot(*a).currentLineSegmentsNumber, k.contacts) << k.thickness;
        if (k.contacts) {
            EXPECT_EQ(c.a.time, 0.0f);
            ExpectPoint(Slot(*a).lineSegments[0].contactPoint[0], 3, 0);
        }
    }
}

// A's end stays on B's line for the whole slide, and that counts as a contact at the end of the
// motion, at the end's final place (2, 0).
TEST(MovingSegments, SlidingAlongTheHeldSegmentIsAContactAtTheEnd)
{
    Actor segA, segB;
    segA.Frame().Segment(0, 0, 0, -1);   // faces +x; its end A lies on B's line
    segB.Frame().Segment(-5, 0, 5, 0);
    auto a = MakeObject(segA), b = MakeObject(segB);
    Move(*a, 0, 0, 2, 0);
    Move(*b, 0, 0, 0, 0.0001f);
    Call c;
    a->CheckLineSegmentsVsLineSegments(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_TRUE(c.a.hit);
    EXPECT_EQ(c.a.time, 1.0f);
    ExpectPoint(Slot(*a).lineSegments[0].contactPoint[0], 2, 0);
}

// ---- the pair test over the sub-steps ----

TEST(GeometricPair, FractionComesFromTheLargerSubStepCount)
{
    // A: 7 sub-steps; B: 3. In sub-step 2 A starts at x = 1 and B stands at
    // 3.5, so A touches after half the sub-step: fraction 1/7 + 0.5/7.
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto a = MakeObject(actor), b = MakeObject(actor);
    a->index = 1;
    b->index = 2;
    // B moves 3 units over its whole motion, so at fraction 1/7 it stands at bStart + 3/7 = 3.5. A
    // at that time is at x = 1 and touches at x = 1.5, giving 1.5 / 7 ≈ 0.2142857.
    const float bStart = 3.5f - 3.0f / 7.0f;
    Move(*a, 0, 0, 7, 0);
    Move(*b, bStart, 0, bStart + 3.0f, 0);
    ASSERT_EQ(a->interpolationSteps, 7);
    ASSERT_EQ(b->interpolationSteps, 3);
    a->CheckGeometricCollision(*b, 4);
    ASSERT_EQ(a->results.currentDGEO_CNumber, 1);
    ASSERT_EQ(b->results.currentDGEO_CNumber, 1);
    EXPECT_NEAR(Slot(*a).contactPosition.x, 7.0f * 0.2142857f, 1e-4f);
    // Each side's id names the other object by its index plus the base, with layer 4.
    EXPECT_EQ(Slot(*a).id, EncodeCollisionId(kDynamicObjectBase + 2, 4, 0));
    EXPECT_EQ(Slot(*b).id, EncodeCollisionId(kDynamicObjectBase + 1, 4, 0));
    // B's own contact is the mirror at the end of sub-step 2.
    EXPECT_NEAR(Slot(*b).contactPosition.x, bStart + 3.0f * 2.0f / 7.0f, 1e-4f);
    // The pair stopped in sub-step 2.
    EXPECT_NEAR(a->stepCircles[0]->center.x, 2.0f, 1e-4f);
}

// A, with thickness 0, moves onto B or stands overlapping it. When neither object moves, a record
// comes only with update-on-idle set on A. When B stands still, its contact position is its own
// position.
TEST(GeometricPair, FamilyFollowsTheMotionFlags)
{
    struct Case {
        bool aMoves, bMoves, idle;
        int32_t records;
    } cases[] = {
        {true, true, false, 1},
        {true, false, false, 1},
        {false, false, true, 1},
        {false, false, false, 0},
    };
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    for (const Case& k : cases) {
        auto a = MakeObject(actor, 0.0f), b = MakeObject(actor);
        a->SetUpdateOnIdle(k.idle);
        if (k.aMoves)
            Move(*a, -3, 0, 0, 0);
        else
            Move(*a, 0, 0, 0, 0);
        if (k.bMoves)
            Move(*b, 1.5f, 2, 1.5f, 0);
        else
            Move(*b, 1.5f, 0, 1.5f, 0);
        a->CheckGeometricCollision(*b, 0);
        EXPECT_EQ(a->results.currentDGEO_CNumber, k.records) << k.aMoves << k.bMoves << k.idle;
        EXPECT_EQ(b->results.currentDGEO_CNumber, k.records);
        if (k.records && !k.bMoves) {
            EXPECT_EQ(Slot(*b).contactPosition, Math::Point2D(1.5f, 0));
        }
    }
}

TEST(MovingSegments, HeldEndsMetAlongTheNormalAreContactsAtTheEnd)
{
    // A long receiver segment facing down lands on a short one facing up:
    // both short ends meet its front head-on.
    Actor segA, segB;
    // The points expected are (1, -2) and (-1, -2), both at time 1 with a penetration of 2.
    segA.Frame().Segment(5, 0, -5, 0, 1);
    segB.Frame().Segment(-1, 0, 1, 0, 2);
    auto a = MakeObject(segA), b = MakeObject(segB);
    Move(*a, 0, 2, 0, -2);
    Move(*b, 0, 0, 0.5f, 0);
    Call c;
    a->CheckLineSegmentsVsLineSegments(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
    EXPECT_TRUE(c.a.hit);
    EXPECT_EQ(c.a.time, 1.0f);
    const DGEO_C& sa = Slot(*a);
    ASSERT_EQ(sa.currentLineSegmentsNumber, 2);
    ExpectPoint(sa.lineSegments[0].contactPoint[0], 1, -2);
    ExpectPoint(sa.lineSegments[1].contactPoint[0], -1, -2);
    ExpectPoint(sa.lineSegments[0].normal[0], 0, 1);
    EXPECT_FLOAT_EQ(sa.lineSegments[0].penetrationDistance, 2.0f);
}

// When A hardly moves, B's front reaches A's y = 2 after rising 4 of its 5 units, t = 0.8, and
// only B records. When A drops as well, A records and B gets only the mirror at time 1.
TEST(MovingSegments, OtherMovesOnlyWhileTheReceiverHasNothing)
{
    // B's segment sweeps onto A's front; A's own motion is parallel and far.
    struct Case {
        float aDrop;   // A moving down onto B's front as well
        bool bRecords;
    } cases[] = {{0.0f, true}, {4.0f, false}};
    for (const Case& k : cases) {
        Actor segA, segB;
        segA.Frame().Segment(1, 0, -1, 0);    // faces down
        segB.Frame().Segment(-2, 0, 2, 0);    // faces up
        auto a = MakeObject(segA), b = MakeObject(segB);
        Move(*a, 0, 2, 0.0001f, 2 - k.aDrop);
        Move(*b, 0, -2, 1, 3);                // obliquely up onto A
        Call c;
        a->CheckLineSegmentsVsLineSegments(*b, 0, DynamicObject::SubStep{}, c.a, c.b);
        EXPECT_TRUE(c.a.hit || c.b.hit);
        if (k.bRecords) {
            EXPECT_FALSE(c.a.hit);
            EXPECT_GE(Slot(*b).currentLineSegmentsNumber, 1);
            EXPECT_NEAR(c.b.time, 0.8f, 1e-4f);   // both of A's ends, 4.08 of 5.10 units
        } else {
            EXPECT_TRUE(c.a.hit);
            EXPECT_EQ(c.b.time, 1.0f);   // only the mirror
        }
    }
}
