// A moving object against one at rest, and two objects at rest.
#include <gtest/gtest.h>

#include "DynamicTestSupport.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

// A moves (translation only) over one sub-step; B rests at the origin.
struct OneStep {
    // Each object gets its own actor, so a test can give A and B different shapes.
    Actor actorA, actorB;
    std::unique_ptr<DynamicObject> a, b;
    // Starts above every time inside a sub-step ([0, 1]), so the first contact a check finds
    // lowers it. Later checks only lower it further.
    float best = 2.0f;
    // A is built with the given thickness and moves from (x0, y0) by (dx, dy). B rests at the
    // origin.
    void Make(float thickness, float dx, float dy, float x0 = 0.0f, float y0 = 0.0f)
    {
        a = MakeObject(actorA, thickness);
        b = MakeObject(actorB);
        Move(*a, x0, y0, x0 + dx, y0 + dy);
        // Set after Move, so whatever Move left is overridden and the whole motion is a single
        // sub-step.
        a->interpolationSteps = 1;
        Move(*b, 0, 0, 0, 0);
    }
};

} // namespace

// ---- segments against resting segments ----

TEST(RestingSegments, FacingSegmentLandsWithBothEnds)
{
    OneStep f;
    // The last argument is the shape's user id, read back as 3 and 4. Drawn from x = 1 to x = -1,
    // A's segment faces -y, toward B.
    f.actorA.Frame().Segment(1, 1, -1, 1, 3);
    f.actorB.Frame().Segment(-2, 0, 2, 0, 4);
    // A drops from y = 1 to y = -1, so it reaches B's line y = 0 halfway through (time 0.5) and
    // ends 1 below it.
    f.Make(4.0f, 0, -2);
    EXPECT_TRUE(f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    EXPECT_EQ(f.best, 0.5f);
    const DGEO_C& sa = Slot(*f.a);
    ASSERT_EQ(sa.currentLineSegmentsNumber, 1);
    const LNS_C& r = sa.lineSegments[0];
    EXPECT_EQ(r.numberOfIntersectedPoints, 2u);
    ExpectPoint(r.contactPoint[0], 1, 0);
    ExpectPoint(r.contactPoint[1], -1, 0);
    // A's record carries B's face normal (0, 1); B's mirror record carries the opposite normal,
    // (0, -1).
    ExpectPoint(r.normal[0], 0, 1);
    ExpectPoint(r.normal[1], 0, 1);
    EXPECT_FLOAT_EQ(r.penetrationDistance, 1.0f);
    EXPECT_EQ(r.userId, 4u);
    EXPECT_EQ(r.myLineSegmentUserId[0], 3);
    const DGEO_C& sb = Slot(*f.b);
    ASSERT_EQ(sb.currentLineSegmentsNumber, 1);
    ExpectPoint(sb.lineSegments[0].normal[0], 0, -1);
    ExpectPoint(sb.lineSegments[0].normal[1], 0, -1);
    EXPECT_EQ(sb.lineSegments[0].userId, 3u);
}

TEST(RestingSegments, SegmentFacingAwayGivesNothing)
{
    OneStep f;
    // Drawn from x = -1 to x = 1, this segment faces +y, away from B. The same drop therefore
    // leaves no record on either side.
    f.actorA.Frame().Segment(-1, 1, 1, 1);
    f.actorB.Frame().Segment(-2, 0, 2, 0);
    f.Make(4.0f, 0, -2);
    EXPECT_FALSE(f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    EXPECT_EQ(Slot(*f.b).currentLineSegmentsNumber, 0);
    EXPECT_EQ(Slot(*f.a).currentLineSegmentsNumber, 0);
}

TEST(RestingSegments, EndsOfTheRestingSegmentMetHeadOn)
{
    OneStep f;
    // Here A's face is wider than B, so B's two ends are what A meets.
    f.actorA.Frame().Segment(3, 1, -3, 1);
    f.actorB.Frame().Segment(-1, 0, 1, 0);
    f.Make(4.0f, 0, -2);
    EXPECT_TRUE(f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    // A's face gets to y = 0 halfway through, yet the time reported is 1.0. Both contact points
    // lie on A's face at its end pose, y = -1.
    EXPECT_EQ(f.best, 1.0f);
    const DGEO_C& sa = Slot(*f.a);
    ASSERT_EQ(sa.currentLineSegmentsNumber, 2);
    ExpectPoint(sa.lineSegments[0].contactPoint[0], 1, -1);
    ExpectPoint(sa.lineSegments[1].contactPoint[0], -1, -1);
    for (int k = 0; k < 2; ++k) {
        ExpectPoint(sa.lineSegments[k].normal[0], 0, 1);
        EXPECT_FLOAT_EQ(sa.lineSegments[k].penetrationDistance, 1.0f);
    }
    // Only one mirror record is kept on B, and it holds the point of A's second record.
    ASSERT_EQ(Slot(*f.b).currentLineSegmentsNumber, 1);
    ExpectPoint(Slot(*f.b).lineSegments[0].contactPoint[0], -1, -1);
}

TEST(RestingSegments, EndBehindTheRestingSegmentLowersTheBound)
{
    // A's segments face down and move away from B's front. Both ends of the
    // first lie 2 behind it (the second end joins at the same bound); the
    // second segment's ends lie 3 behind, beyond the lowered bound.
    OneStep f;
    f.actorA.Frame().Segment(5, -2, 1, -2, 1).Segment(-1, -3, -5, -3, 2);
    f.actorB.Frame().Segment(-10, 0, 10, 0);
    // Moving down by 1 takes A's downward-facing segments further from B's front. The time still
    // falls to 0, and the contacts sit on B's line at the first segment's ends.
    f.Make(4.0f, 0, -1);
    EXPECT_TRUE(f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    EXPECT_EQ(f.best, 0.0f);
    const DGEO_C& sa = Slot(*f.a);
    ASSERT_EQ(sa.currentLineSegmentsNumber, 2);
    ExpectPoint(sa.lineSegments[0].contactPoint[0], 5, 0);
    ExpectPoint(sa.lineSegments[1].contactPoint[0], 1, 0);
    // The second record also comes from A's segment 1, through its other end, not from segment 2.
    EXPECT_EQ(sa.lineSegments[1].myLineSegmentUserId[0], 1);
}

// With thickness 0, a segment sliding along B's line counts only if it lies on that line. Half a
// unit below, with no thickness to allow depth, it gives nothing.
TEST(RestingSegments, ThicknessZeroNeedsAPointOnTheSegment)
{
    struct Case {
        float y;
        bool contact;
    } cases[] = {{-0.5f, false}, {0.0f, true}};
    for (const Case& k : cases) {
        OneStep f;
        f.actorA.Frame().Segment(1, k.y, -1, k.y);
        f.actorB.Frame().Segment(-2, 0, 2, 0);
        f.Make(0.0f, 3, 0);   // sideways along B's line
        f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best);
        EXPECT_EQ(Slot(*f.a).currentLineSegmentsNumber > 0, k.contact) << k.y;
    }
}

TEST(RestingSegments, NearlyEqualTravelsMakeTwoPoints)
{
    struct Case {
        float tilt;
        uint32_t points;
    } cases[] = {{0.0004f, 2}, {0.001f, 1}};
    for (const Case& k : cases) {
        OneStep f;
        // The tilt is the difference between the two ends' travel to y = 0. A difference of 0.0004
        // still yields both end points, while 0.001 yields only one.
        f.actorA.Frame().Segment(1, 1 + k.tilt, -1, 1);
        f.actorB.Frame().Segment(-2, 0, 2, 0);
        f.Make(4.0f, 0, -2);
        f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best);
        ASSERT_EQ(Slot(*f.a).currentLineSegmentsNumber, 1);
        EXPECT_EQ(Slot(*f.a).lineSegments[0].numberOfIntersectedPoints, k.points) << k.tilt;
    }
}

// ---- segments and circles against resting shapes ----

TEST(RestingSegmentVsCircle, OnlyTheFrontSideReports)
{
    struct Case {
        bool reversed;
        bool contact;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& k : cases) {
        OneStep f;
        if (k.reversed)
            f.actorA.Frame().Segment(2, 0, -2, 0);
        else
            f.actorA.Frame().Segment(-2, 0, 2, 0);   // faces +y
        f.actorB.Frame().Circle(0, 3, 1, 8);
        // The circle's lowest point is at y = 2, so a rise of 2.5 meets it after 2 / 2.5 = 0.8 of
        // the sub-step.
        f.Make(0.0f, 0, 2.5f);
        bool hit = f.a->CheckLineSegmentsVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best);
        EXPECT_EQ(hit, k.contact);
        if (!k.contact)
            continue;
        EXPECT_NEAR(f.best, 0.8f, 1e-6f);
        const CIR_C& r = Slot(*f.a).circles[0];
        ExpectPoint(r.contactPoint[0], 0, 2);
        // A's record holds the circle's normal at the contact, and B's mirror holds the segment's
        // normal. B's mirror also names the circle's user id, 8.
        ExpectPoint(r.normal[0], 0, -1);
        EXPECT_EQ(r.userId, 8u);
        ASSERT_EQ(Slot(*f.b).currentLineSegmentsNumber, 1);
        ExpectPoint(Slot(*f.b).lineSegments[0].normal[0], 0, 1);
        EXPECT_EQ(Slot(*f.b).lineSegments[0].myCircleUserId[0], 8);
    }
}

// A rise of exactly 2 meets the circle's lowest point (0, 2) at time 1. At x = 2.01 that point
// lies past the segment's end (2, 0). The end itself finishes just over 1 from the centre (2.01,
// 3), so there is no touch.
TEST(RestingSegmentVsCircle, LineTouchingAtTheEndNeedsTheFootOnTheSegment)
{
    struct Case {
        float circleX;
        bool contact;
    } cases[] = {{0.0f, true}, {2.01f, false}};
    for (const Case& k : cases) {
        OneStep f;
        f.actorA.Frame().Segment(-2, 0, 2, 0);
        f.actorB.Frame().Circle(k.circleX, 3, 1);
        f.Make(0.0f, 0, 2);
        f.a->CheckLineSegmentsVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best);
        EXPECT_EQ(Slot(*f.a).currentCirclesNumber == 1, k.contact) << k.circleX;
        if (k.contact) {
            EXPECT_EQ(f.best, 1.0f);
            ExpectPoint(Slot(*f.a).circles[0].contactPoint[0], 0, 2);
        }
    }
}

TEST(RestingCircleVsSegment, LeadingPointCrossesTheFront)
{
    OneStep f;
    f.actorA.Frame().Circle(0, 0, 1, 2);
    f.actorB.Frame().Segment(-2, 0, 2, 0, 9);
    // The centre goes from (0, 3) to (0, -1). The leading point crosses y = 0 halfway, time 0.5,
    // and ends 2 below it, which is the penetration.
    f.Make(0.0f, 0, -4, 0, 3);   // leading point from y = 2 to y = -2
    EXPECT_TRUE(f.a->CheckCirclesVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    EXPECT_EQ(f.best, 0.5f);
    const LNS_C& r = Slot(*f.a).lineSegments[0];
    ExpectPoint(r.contactPoint[0], 0, 0);
    ExpectPoint(r.normal[0], 0, 1);
    EXPECT_FLOAT_EQ(r.penetrationDistance, 2.0f);
    EXPECT_EQ(r.userId, 9u);
    EXPECT_EQ(r.myCircleUserId[0], 2);
    ASSERT_EQ(Slot(*f.b).currentCirclesNumber, 1);
    EXPECT_EQ(Slot(*f.b).circles[0].myLineSegmentUserId[0], 9);
}

TEST(RestingCircleVsSegment, OverlapBehindTheFaceNeedsRoomInTheThickness)
{
    struct Case {
        float thickness;
        bool contact;
    } cases[] = {{4.0f, true}, {3.0f, false}};
    for (const Case& k : cases) {
        OneStep f;
        f.actorA.Frame().Circle(0, 0, 1);
        f.actorB.Frame().Segment(-2, 0, 2, 0);
        // Leading point 3 behind the front, moving further in: its ray misses.
        f.Make(k.thickness, 0, -1, 0, -2);
        f.a->CheckCirclesVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best);
        EXPECT_EQ(Slot(*f.a).currentLineSegmentsNumber, k.contact ? 1 : 0) << k.thickness;
        if (k.contact) {
            EXPECT_EQ(f.best, 0.0f);
        }
    }
}

TEST(RestingCircleVsSegment, SlidingAlongTheLineHasNoDepth)
{
    OneStep f;
    f.actorA.Frame().Circle(0, 0, 1);
    f.actorB.Frame().Segment(-2, 0, 2, 0);
    // The leading point runs from x = -5 to x = -1 and reaches the segment's end x = -2 after 3 of
    // the 4 units, time 0.75. It never goes below y = 0, so the depth is 0.
    f.Make(0.0f, 4, 0, -5, 1);   // leading point runs along y = 0 from x = -5
    EXPECT_TRUE(f.a->CheckCirclesVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    EXPECT_EQ(f.best, 0.75f);
    EXPECT_EQ(Slot(*f.a).lineSegments[0].penetrationDistance, 0.0f);
}

// ---- circles against resting circles ----

TEST(RestingCircles, TouchExactlyAtTheEndOfTheSubStep)
{
    struct Case {
        float travel;
        bool contact;
    } cases[] = {{2.0f, true}, {1.99f, false}, {3.0f, true}};
    for (const Case& k : cases) {
        OneStep f;
        f.actorA.Frame().Circle(0, 0, 1);
        f.actorB.Frame().Circle(0, 0, 1);
        // A starts at x = -4 and touches B when the centres are 2 apart, at x = -2. That takes 2
        // units of travel, so the time is 2 / travel. A travel of 1.99 stops 0.01 short.
        f.Make(0.0f, k.travel, 0, -4, 0);
        f.a->CheckCirclesVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best);
        EXPECT_EQ(Slot(*f.a).currentCirclesNumber == 1, k.contact) << k.travel;
        if (k.contact) {
            EXPECT_NEAR(f.best, 2.0f / k.travel, 1e-6f);
        }
    }
}

TEST(RestingCircles, OverlapsAndDirections)
{
    struct Case {
        float x0, dx;
        float thickness;
        bool contact;
    } cases[] = {
        {-1.5f, -1.0f, 5.0f, false},   // moving apart
        {-1.5f, 1.0f, 0.0f, false},    // thickness 0
        {-1.5f, 1.0f, 0.5f, false},    // depth 0.5 equals the thickness
        {-1.5f, 1.0f, 0.6f, true},
    };
    for (const Case& k : cases) {
        OneStep f;
        f.actorA.Frame().Circle(0, 0, 1);
        f.actorB.Frame().Circle(0, 0, 1);
        // Starting 1.5 apart, two unit circles already overlap by 2 - 1.5 = 0.5. A contact needs a
        // thickness above that depth and motion toward B; moving apart gives nothing even at
        // thickness 5.
        f.Make(k.thickness, k.dx, 0, k.x0, 0);
        f.a->CheckCirclesVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best);
        EXPECT_EQ(Slot(*f.a).currentCirclesNumber == 1, k.contact) << k.dx << " " << k.thickness;
    }
}

TEST(RestingCircles, TwoEqualContactsGiveTwoRecordsAndOneMirror)
{
    OneStep f;
    f.actorA.Frame().Circle(0, 0, 1, 1).Circle(0, 10, 1, 2);
    f.actorB.Frame().Circle(0, 0, 1, 3).Circle(0, 10, 1, 4);
    // Both pairs of circles touch exactly at the end of the move, at the same time.
    f.Make(0.0f, 2, 0, -4, 0);
    f.a->CheckCirclesVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best);
    EXPECT_EQ(Slot(*f.a).currentCirclesNumber, 2);
    ASSERT_EQ(Slot(*f.b).currentCirclesNumber, 1);
    // A keeps a record for each pair, but B's single mirror holds A's second circle, user id 2.
    EXPECT_EQ(Slot(*f.b).circles[0].userId, 2u);
}

TEST(RestingCircles, EarlierCircleContactWithdrawsTheSegmentContacts)
{
    // A's segment lands at 0.5; its circle touches B's circle at 0.25.
    OneStep f;
    f.actorA.Frame().Segment(1, 1, -1, 1).Circle(10, 1, 1);
    // The circle centres start 2.5 apart and must close to 2. Dropping 2 takes half a unit, so
    // they touch after 0.5 / 2 = 0.25.
    f.actorB.Frame().Segment(-2, 0, 2, 0).Circle(10, -1.5f, 1);
    f.Make(0.0f, 0, -2);
    f.a->CheckLineSegmentsVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best);
    ASSERT_EQ(Slot(*f.b).currentLineSegmentsNumber, 1);
    // Run after the segment check on the same best, so the earlier circle time replaces the
    // segment contacts found at 0.5.
    f.a->CheckCirclesVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best);
    EXPECT_EQ(f.best, 0.25f);
    EXPECT_EQ(Slot(*f.a).currentLineSegmentsNumber, 0);
    EXPECT_EQ(Slot(*f.a).currentCirclesNumber, 1);
    // The resting side holds only what matches the moving side's contacts.
    EXPECT_EQ(Slot(*f.b).currentLineSegmentsNumber, 0);
    EXPECT_EQ(Slot(*f.b).currentCirclesNumber, 1);
}

// ---- two objects at rest ----

TEST(IdlePair, EveryIntersectingShapePairIsRecordedOnBoth)
{
    struct Case {
        const char* name;
        // Each case adds its shapes to a frame through plain function pointers. The expected
        // counts are the records per object, split by the kind of the partner's shape.
        void (*shapesA)(Actor&);
        void (*shapesB)(Actor&);
        int32_t aSegments, aCircles, bSegments, bCircles;
        uint32_t points;
    } cases[] = {
        {"circle inside circle", [](Actor& a) { a.Circle(0, 0, 1); },
         [](Actor& b) { b.Circle(0, 0, 3); }, 0, 0, 0, 0, 0},
        {"identical circles", [](Actor& a) { a.Circle(0, 0, 1); },
         [](Actor& b) { b.Circle(0, 0, 1); }, 0, 0, 0, 0, 0},
        {"crossing circles", [](Actor& a) { a.Circle(0, 0, 1); },
         [](Actor& b) { b.Circle(1, 0, 1); }, 0, 1, 0, 1, 2},
        {"touching circles", [](Actor& a) { a.Circle(0, 0, 1); },
         [](Actor& b) { b.Circle(2, 0, 1); }, 0, 1, 0, 1, 1},
        {"collinear overlap", [](Actor& a) { a.Segment(0, 0, 4, 0); },
         [](Actor& b) { b.Segment(2, 0, 6, 0); }, 1, 0, 1, 0, 2},
        {"collinear apart", [](Actor& a) { a.Segment(0, 0, 1, 0); },
         [](Actor& b) { b.Segment(2, 0, 6, 0); }, 0, 0, 0, 0, 0},
        {"parallel", [](Actor& a) { a.Segment(0, 0, 4, 0); },
         [](Actor& b) { b.Segment(0, 2, 4, 2); }, 0, 0, 0, 0, 0},
        {"segment through circle", [](Actor& a) { a.Segment(-3, 0, 3, 0); },
         [](Actor& b) { b.Circle(0, 0, 1); }, 0, 1, 1, 0, 2},
        {"circle over segment", [](Actor& a) { a.Circle(0, 0, 1); },
         [](Actor& b) { b.Segment(-3, 0.5f, 3, 0.5f); }, 1, 0, 0, 1, 2},
    };
    for (const auto& k : cases) {
        Actor actorA, actorB;
        actorA.Frame();
        k.shapesA(actorA);
        actorB.Frame();
        k.shapesB(actorB);
        auto a = MakeObject(actorA), b = MakeObject(actorB);
        // With updating on idle, two objects at rest are tested at their current poses for shapes
        // that cross or touch.
        a->SetUpdateOnIdle(true);
        Move(*a, 0, 0, 0, 0);
        Move(*b, 0, 0, 0, 0);
        a->CheckGeometricCollision(*b, 0);
        const bool any = k.aSegments + k.aCircles > 0;
        EXPECT_EQ(a->results.currentDGEO_CNumber, any ? 1 : 0) << k.name;
        EXPECT_EQ(Slot(*a).currentLineSegmentsNumber, k.aSegments) << k.name;
        EXPECT_EQ(Slot(*a).currentCirclesNumber, k.aCircles) << k.name;
        EXPECT_EQ(Slot(*b).currentLineSegmentsNumber, k.bSegments) << k.name;
        EXPECT_EQ(Slot(*b).currentCirclesNumber, k.bCircles) << k.name;
        if (!any)
            continue;
        // Both record kinds share ShapeContact_C, so the first record of whichever kind exists is
        // compared through the base.
        const ShapeContact_C& mine = k.aSegments ? static_cast<const ShapeContact_C&>(Slot(*a).lineSegments[0])
                                                 : Slot(*a).circles[0];
        const ShapeContact_C& theirs = k.bSegments ? static_cast<const ShapeContact_C&>(Slot(*b).lineSegments[0])
                                                   : Slot(*b).circles[0];
        EXPECT_EQ(mine.numberOfIntersectedPoints, k.points) << k.name;
        EXPECT_EQ(theirs.numberOfIntersectedPoints, k.points);
        EXPECT_EQ(mine.contactPoint[0], theirs.contactPoint[0]);
        // The two records agree on the point, have opposite normals and zero depth.
        EXPECT_EQ(mine.normal[0], -theirs.normal[0]);
        EXPECT_EQ(mine.penetrationDistance, 0.0f);
    }
}

TEST(IdlePair, NormalOfATurnedSegmentIsTakenInTheWorld)
{
    Actor actorA, actorB;
    actorA.Frame().Circle(0, 0, 1);
    actorB.Frame().Segment(-3, 0, 3, 0);   // faces +y locally, -x once turned by 90
    auto a = MakeObject(actorA), b = MakeObject(actorB);
    a->SetUpdateOnIdle(true);
    Move(*a, 0, 0, 0, 0);
    // The last two arguments turn b by 90 at both ends of its motion. That places its segment at x
    // = 0.5, across A's unit circle.
    Move(*b, 0.5f, 0, 0.5f, 0, 90, 90);
    a->CheckGeometricCollision(*b, 0);
    ASSERT_EQ(Slot(*a).currentLineSegmentsNumber, 1);
    ExpectPoint(Slot(*a).lineSegments[0].normal[0], -1, 0);
}

TEST(IdlePair, TwoSegmentsCrossingOneGiveTwoRecordsAndTwoMirrors)
{
    Actor actorA, actorB;
    // Two vertical segments at x = -1 and x = 1, user ids 1 and 2, each crossed by B's horizontal
    // segment, user id 3.
    actorA.Frame().Segment(-1, -1, -1, 1, 1).Segment(1, -1, 1, 1, 2);
    actorB.Frame().Segment(-3, 0, 3, 0, 3);
    auto a = MakeObject(actorA), b = MakeObject(actorB);
    a->SetUpdateOnIdle(true);
    Move(*a, 0, 0, 0, 0);
    Move(*b, 0, 0, 0, 0);
    a->CheckGeometricCollision(*b, 0);
    ASSERT_EQ(Slot(*a).currentLineSegmentsNumber, 2);
    ASSERT_EQ(Slot(*b).currentLineSegmentsNumber, 2);
    // B's mirrors follow A's record order, and each names B's own segment 3.
    EXPECT_EQ(Slot(*b).lineSegments[0].userId, 1u);
    EXPECT_EQ(Slot(*b).lineSegments[1].userId, 2u);
    EXPECT_EQ(Slot(*b).lineSegments[1].myLineSegmentUserId[0], 3);
}

TEST(RestingSegmentVsCircle, EndPointsInsideTheCircleTheEarlierOneCounts)
{
    // The foot of the circle's centre is an end of the segment, so the end
    // points decide; the end right below the centre enters first, after 3 of 6.
    struct Case {
        float ax, bx;
    } cases[] = {{-1, 0}, {0, 1}};
    for (const Case& k : cases) {
        OneStep f;
        f.actorA.Frame().Segment(k.ax, 0, k.bx, 0);   // faces +y
        f.actorB.Frame().Circle(0, 0, 2);
        // The segment rises from y = -5 to y = 1. The end at x = 0 meets the circle's lowest point
        // (0, -2) after 3 of the 6 units, so the time is 0.5.
        f.Make(0.0f, 0, 6, 0, -5);
        EXPECT_TRUE(f.a->CheckLineSegmentsVsRestingCircles(*f.b, 0, 1.0f, 1.0f, f.best)) << k.ax;
        EXPECT_NEAR(f.best, 0.5f, 1e-5f);
        ExpectPoint(Slot(*f.a).circles[0].contactPoint[0], 0, -2);
    }
}

TEST(RestingCircleVsSegment, CirclePassingBesideMeetsTheSegmentsEnd)
{
    OneStep f;
    f.actorA.Frame().Circle(0, 0, 1);
    f.actorB.Frame().Segment(-2, 0, 2, 0);
    // The centre drops along x = -2.5 from y = 3. It first lies 1 from the end (-2, 0) when its
    // height is sqrt(1 - 0.25) = 0.8660254. It has then travelled 3 - 0.866 of 6.
    f.Make(0.0f, 0, -6, -2.5f, 3);
    EXPECT_TRUE(f.a->CheckCirclesVsRestingLineSegments(*f.b, 0, 1.0f, 1.0f, f.best));
    EXPECT_NEAR(f.best, (3.0f - 0.8660254f) / 6.0f, 1e-5f);
    ExpectPoint(Slot(*f.a).lineSegments[0].contactPoint[0], -2, 0);
    // The normal points from the segment's end toward the circle's centre at contact.
    ExpectPoint(Slot(*f.a).lineSegments[0].normal[0], -0.5f, 0.8660254f);
}
