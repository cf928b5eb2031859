// A dynamic object against the level's static segments and circles.
#include <gtest/gtest.h>

#include "DynamicTestSupport.h"
#include "collision/Collision_StaticShapes.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

// Builds a one-sided static wall from A to B with id 5, user id 77 and z value 3. The tests expect
// the id and z to come back inside the record's encoded id, for example
// EncodeCollisionId(kStaticLineSegmentBase + 5, 1, 3).
struct StaticSegment {
    StaticCollisionLineSegment shape;
    StaticSegment(float ax, float ay, float bx, float by, uint32_t id = 5, int32_t userId = 77)
    {
        shape.SetLineSegment(new Math::LineSegment2D(Math::Point2D(ax, ay), Math::Point2D(bx, by)));
        shape.SetId(id);
        shape.SetUserId(userId);
        shape.SetZCollision(3);
    }
};

// Builds a static post with id 6, user id 88 and z value 2. These reappear in the expected id
// EncodeCollisionId(kStaticCircleBase + 6, 0, 2).
struct StaticCircle {
    StaticCollisionCircle shape;
    StaticCircle(float x, float y, float r, uint32_t id = 6, int32_t userId = 88)
    {
        shape.SetCircle(new Math::Circle2D(Math::Point2D(x, y), r));
        shape.SetId(id);
        shape.SetUserId(userId);
        shape.SetZCollision(2);
    }
};

// Returns the first static segment record. Tests read it after checking currentLNS_CNumber, or to
// show that an untouched record still has zero points.
const LNS_C& SegmentRecord(DynamicObject& o)
{
    return o.results.staticLineSegmentResults[0];
}

const CIR_C& CircleRecord(DynamicObject& o)
{
    return o.results.staticCircleResults[0];
}

} // namespace

// ---- swept against a static segment ----

TEST(StaticSegmentSweep, SegmentCrossingWithinASubStepIsCaught)
{
    // The wall's direction from A to B sets its facing. From (0, -10) to (0, 10) it faces -x,
    // toward the object coming from the left. The reversed wall faces +x, so the object meets its
    // back and no contact is recorded.
    struct Case {
        bool reversed;
        bool contact;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& k : cases) {
        Actor actor;
        actor.Frame().Segment(0, 1, 0, -1, 4);   // faces +x
        auto o = MakeObject(actor);
        Move(*o, -5.5f, 0, 4.5f, 0);              // ten sub-steps of one unit
        StaticSegment wall = k.reversed ? StaticSegment(0, 10, 0, -10) : StaticSegment(0, -10, 0, 10);
        // The second argument appears as the middle field of the record's id: 1 here, against 0 in
        // the other tests.
        o->CheckStaticLineSegment(wall.shape, 1);
        ASSERT_EQ(o->results.currentLNS_CNumber, k.contact ? 1 : 0);
        if (!k.contact)
            continue;
        const LNS_C& r = SegmentRecord(*o);
        EXPECT_EQ(r.numberOfIntersectedPoints, 2u);
        ExpectPoint(r.contactPoint[0], 0, 1);
        ExpectPoint(r.contactPoint[1], 0, -1);
        // The normal is the wall's facing, opposite to the +x motion.
        ExpectPoint(r.normal[0], -1, 0);
        EXPECT_EQ(r.myLineSegmentUserId[0], 4);
        EXPECT_EQ(r.myLineSegmentUserId[1], 4);
        // Sub-step 6 at half its length: the segment sits on the wall.
        ExpectPoint(r.contactPosition, 0, 0);
        EXPECT_EQ(r.id, EncodeCollisionId(kStaticLineSegmentBase + 5, 1, 3));
        EXPECT_EQ(r.userId, 77u);
        // Penetration is the distance still to travel after the contact: end x 4.5 minus contact x
        // 0.
        EXPECT_NEAR(r.penetrationDistance, 4.5f, 1e-3f);
        // The working shapes stay at the end of the contact's sub-step.
        EXPECT_NEAR(o->stepPosition.x, 0.5f, 1e-4f);
        EXPECT_NEAR(o->stepLineSegments[0]->A.x, 0.5f, 1e-4f);
    }
}

TEST(StaticSegmentSweep, FastSmallCircleDoesNotTunnel)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 2, 9);
    auto o = MakeObject(actor);
    // From -100 to 100 is 200 units, so 20 sub-steps are 10 units each. That is more than twice
    // the circle's diameter of 4, so a check that looked only at sub-step ends would jump across
    // the wall.
    Move(*o, -100, 0, 100, 0);   // 20 sub-steps of 10 units, far more than the circle
    ASSERT_EQ(o->interpolationSteps, 20);
    StaticSegment wall(0, -50, 0, 50);   // faces -x, one-sided and thin
    o->CheckStaticLineSegment(wall.shape, 0);
    ASSERT_EQ(o->results.currentLNS_CNumber, 1);
    const LNS_C& r = SegmentRecord(*o);
    // The circle's front reaches x = 0 when its centre is at -2. The penetration is then 100 -
    // (-2) = 102.
    ExpectPoint(r.contactPosition, -2, 0);
    ExpectPoint(r.contactPoint[0], 0, 0);
    EXPECT_EQ(r.myCircleUserId[0], 9);
    EXPECT_NEAR(r.penetrationDistance, 102.0f, 1e-3f);
}

TEST(StaticSegmentSweep, EndBehindTheWallWithinTheThicknessTouchesAtTimeZero)
{
    struct Case {
        float thickness;
        bool contact;
    } cases[] = {{3.0f, true}, {1.0f, false}};
    for (const Case& k : cases) {
        Actor actor;
        actor.Frame().Segment(2, -2, 2, 2);   // faces -x; end (2, -2) lies 2 below the wall
        // Thickness decides whether a point already behind the wall at the old pose counts. The
        // end 2 below the wall is within a thickness of 3 but beyond a thickness of 1.
        auto o = MakeObject(actor, k.thickness);
        Move(*o, 0, 0, 0, -1);
        StaticSegment wall(-5, 0, 5, 0);   // faces +y
        o->CheckStaticLineSegment(wall.shape, 0);
        ASSERT_EQ(o->results.currentLNS_CNumber, k.contact ? 1 : 0) << k.thickness;
        if (k.contact) {
            ExpectPoint(SegmentRecord(*o).contactPoint[0], 2, 0);
            // A contact at time zero sits at the old position (0, 0). The contact point is where
            // the segment crosses the wall.
            ExpectPoint(SegmentRecord(*o).contactPosition, 0, 0);
        }
    }
}

TEST(StaticSegmentSweep, AFifthPointOverwritesTheLastSlot)
{
    Actor actor;
    // Three crossing segments with user ids 1, 2 and 3 give more end points than the record's four
    // slots. The count stops at 4, and going by the expectations the extra points land in slot 3,
    // which ends up holding the third segment's end (0, -3).
    actor.Frame().Segment(0, 1, 0, -1, 1).Segment(0, 3, 0, 2, 2).Segment(0, -2, 0, -3, 3);
    auto o = MakeObject(actor);
    Move(*o, -5.5f, 0, 4.5f, 0);
    StaticSegment wall(0, -10, 0, 10);
    o->CheckStaticLineSegment(wall.shape, 0);
    const LNS_C& r = SegmentRecord(*o);
    EXPECT_EQ(r.numberOfIntersectedPoints, 4u);
    EXPECT_EQ(r.myLineSegmentUserId[1], 1);
    EXPECT_EQ(r.myLineSegmentUserId[2], 3);
    EXPECT_EQ(r.myLineSegmentUserId[3], 3);
    ExpectPoint(r.contactPoint[3], 0, -3);
}

TEST(StaticSegmentSweep, ShapesThatNeverReachLeaveTheResultsAlone)
{
    Actor actor;
    actor.Frame().Segment(0, 1, 0, -1).Circle(0, 5, 1);
    auto o = MakeObject(actor, 10.0f);
    // The object stops at x = -40, so even the circle's right edge at x = -39 is 39 units short of
    // the wall. That is more than the thickness of 10, so nothing is recorded and slot 0 keeps
    // zero points.
    Move(*o, -50, 0, -40, 0);
    StaticSegment wall(0, -10, 0, 10);
    o->CheckStaticLineSegment(wall.shape, 0);
    EXPECT_EQ(o->results.currentLNS_CNumber, 0);
    EXPECT_EQ(SegmentRecord(*o).numberOfIntersectedPoints, 0u);
}

// A wall the object never comes near is not swept sub-step by sub-step, yet
// the working shapes must end where a sweep that found nothing leaves them.
TEST(StaticSegmentSweep, AWallOutOfReachLeavesTheWorkingShapesAtTheEnd)
{
    struct Case {
        float turnTo;   // degrees; a turning object is always swept
        float wallX;
        bool contact;
    } cases[] = {{0.0f, 200.0f, false}, {90.0f, 200.0f, false}, {0.0f, -40.5f, true}};
    for (const Case& k : cases) {
        Actor actor;
        actor.Frame().Segment(0, 1, 0, -1).Circle(0, 5, 1);
        auto o = MakeObject(actor);
        // The last two arguments are the old and new orientation in degrees. A turn to 90 leaves
        // the current shapes rotated, so the checks below compare against currentCircles and
        // currentLineSegments rather than fixed numbers.
        Move(*o, -50, 0, -40, 0, 0.0f, k.turnTo);
        // Poses from an earlier test that the walk must overwrite.
        o->stepPosition = Math::Point2D(7, 7);
        o->stepCircles[0]->center = Math::Point2D(7, 7);
        *o->stepLineSegments[0] = Math::LineSegment2D(Math::Point2D(7, 7), Math::Point2D(8, 8));
        StaticSegment wall(k.wallX, -10, k.wallX, 10);   // faces -x
        o->CheckStaticLineSegment(wall.shape, 0);
        ASSERT_EQ(o->results.currentLNS_CNumber, k.contact ? 1 : 0) << k.turnTo << " " << k.wallX;
        if (k.contact)
            continue;
        // stepPosition must equal the end pose (-40, 0) whether or not the sweep ran.
        ExpectPoint(o->stepPosition, -40, 0);
        ExpectPoint(o->stepCircles[0]->center, o->currentCircles[0]->center.x, o->currentCircles[0]->center.y);
        EXPECT_EQ(o->stepCircles[0]->radius, 1.0f);
        ExpectPoint(o->stepLineSegments[0]->A, o->currentLineSegments[0]->A.x, o->currentLineSegments[0]->A.y);
        ExpectPoint(o->stepLineSegments[0]->B, o->currentLineSegments[0]->B.x, o->currentLineSegments[0]->B.y);
    }
}

// ---- swept against a static circle ----

TEST(StaticCircleSweep, SegmentMiddleEntersTheCircle)
{
    Actor actor;
    actor.Frame().Segment(-2, 0, 2, 0, 3);   // faces +y
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 0, 2.5f);
    // This is set after Move so the check sweeps the whole motion in one step. The segment's
    // middle meets the post's lowest point, y = 2, at 2 / 2.5 = 0.8 of the way.
    o->interpolationSteps = 1;
    StaticCircle post(0, 3, 1);
    o->CheckStaticCircle(post.shape, 0);
    ASSERT_EQ(o->results.currentCIR_CNumber, 1);
    const CIR_C& r = CircleRecord(*o);
    ExpectPoint(r.contactPoint[0], 0, 2);
    // The normal is the post's outward direction at the contact point (0, 2).
    ExpectPoint(r.normal[0], 0, -1);
    // Time 0.8 of the motion.
    ExpectPoint(r.contactPosition, 0, 2);
    EXPECT_EQ(r.id, EncodeCollisionId(kStaticCircleBase + 6, 0, 2));
    EXPECT_EQ(r.myLineSegmentUserId[0], 3);
}

TEST(StaticCircleSweep, SegmentEndOnTheCircleAtTheEndTouchesAtOne)
{
    Actor actor;
    actor.Frame().Segment(0, 0, -2, 0);   // faces -y, moving down onto the circle
    auto o = MakeObject(actor);
    // Moving from y = 3 to y = 1, the segment's local end (0, 0) reaches the post's top (0, 1)
    // exactly at the end pose. A contact at time 1 is still recorded.
    Move(*o, 0, 3, 0, 1);
    o->interpolationSteps = 1;
    StaticCircle post(0, 0, 1);
    o->CheckStaticCircle(post.shape, 0);
    ASSERT_EQ(o->results.currentCIR_CNumber, 1);
    ExpectPoint(CircleRecord(*o).contactPoint[0], 0, 1);
    ExpectPoint(CircleRecord(*o).contactPosition, 0, 1);
}

TEST(StaticCircleSweep, CirclesApproachingOrOverlapping)
{
    struct Case {
        float x0, x1, thickness;
        bool contact;
        float contactX;
    } cases[] = {
        {-10, 0, 0, true, -2},       // touches after 8 of 10 units
        {-1.5f, -5, 5, false, 0},    // overlapping but heading away
        {-1.5f, 0, 1, true, -1.5f},  // overlap 0.5 below the thickness: time 0
        {-1.5f, 0, 0.5f, false, 0},  // overlap equal to the thickness
    };
    for (const Case& k : cases) {
        Actor actor;
        actor.Frame().Circle(0, 0, 1);
        // Both radii are 1, so contact means the centres are 2 apart. A start at -1.5 overlaps by
        // 0.5, and the last case shows that an overlap equal to the thickness does not count.
        auto o = MakeObject(actor, k.thickness);
        Move(*o, k.x0, 0, k.x1, 0);
        StaticCircle post(0, 0, 1);
        o->CheckStaticCircle(post.shape, 0);
        ASSERT_EQ(o->results.currentCIR_CNumber, k.contact ? 1 : 0) << k.x0 << " " << k.x1;
        if (k.contact) {
            ExpectPoint(CircleRecord(*o).contactPosition, k.contactX, 0);
            ExpectPoint(CircleRecord(*o).normal[0], -1, 0);
            // The contact point is the post's surface point (-1, 0) facing the object, even when
            // the object starts inside the post.
            ExpectPoint(CircleRecord(*o).contactPoint[0], -1, 0);
        }
    }
}

// ---- at rest against static shapes ----

TEST(StaticIdle, IntersectionsAtRest)
{
    struct Case {
        const char* name;
        // This is a plain function pointer, so only lambdas without captures fit the table.
        void (*shapes)(Actor&);
        bool againstCircle;
        uint32_t points;
    } cases[] = {
        {"segment along the wall", [](Actor& a) { a.Segment(-2, 0, 2, 0); }, false, 2},
        {"segment across the wall", [](Actor& a) { a.Segment(0, -1, 0, 1); }, false, 1},
        {"circle over the wall", [](Actor& a) { a.Circle(0, 0.5f, 1); }, false, 2},
        {"five crossings keep four", [](Actor& a) {
             // Five vertical segments at x = -2 through 2 each cross the wall once, one crossing
             // more than the record's four slots.
             for (int k = 0; k < 5; ++k)
                 a.Segment(float(k) - 2, -1, float(k) - 2, 1, k);
         }, false, 4},
        {"circle inside the post", [](Actor& a) { a.Circle(0, 0, 1); }, true, 0},
        {"circle crossing the post", [](Actor& a) { a.Circle(3, 0, 1); }, true, 2},
        {"segment through the post", [](Actor& a) { a.Segment(-5, 0, 5, 0); }, true, 2},
    };
    for (const auto& k : cases) {
        Actor actor;
        actor.Frame();
        k.shapes(actor);
        auto o = MakeObject(actor);
        // Idle updates are on and the old and new poses match, so the Idle checks record
        // intersections at the resting pose. The wall runs from (-3, 0) to (3, 0), and the post
        // has radius 3 at the origin.
        o->SetUpdateOnIdle(true);
        Move(*o, 0, 0, 0, 0);
        StaticSegment wall(-3, 0, 3, 0);
        StaticCircle post(0, 0, 3);
        if (k.againstCircle)
            o->CheckStaticCircleIdle(post.shape, 0);
        else
            o->CheckStaticLineSegmentIdle(wall.shape, 0);
        // Both record types are used through their common ShapeContact_C base, so one set of
        // checks covers walls and posts.
        const ShapeContact_C& r = k.againstCircle ? static_cast<const ShapeContact_C&>(CircleRecord(*o))
                                                  : SegmentRecord(*o);
        const int32_t count = k.againstCircle ? o->results.currentCIR_CNumber : o->results.currentLNS_CNumber;
        // The circle wholly inside the post expects 0: with no boundary crossing there are no
        // points and no record.
        EXPECT_EQ(count, k.points ? 1 : 0) << k.name;
        if (!k.points)
            continue;
        EXPECT_EQ(r.numberOfIntersectedPoints, k.points) << k.name;
        EXPECT_EQ(r.penetrationDistance, 0.0f);
        // At rest there is no motion to measure, so penetration is zero and the contact position
        // is the object's pose.
        EXPECT_EQ(r.contactPosition, Math::Point2D(0, 0));
        if (!k.againstCircle) {
            ExpectPoint(r.normal[0], 0, 1);
        }
    }
}

TEST(StaticSegmentSweep, WallEndSweptOverByTheMiddleOfASegment)
{
    // The moving segment's ends pass beside the wall; the wall's lower end
    // (0, 0.5) meets the segment's front after 1.5 of 2 units.
    Actor actor;
    actor.Frame().Segment(-5, 0, 5, 0, 6);   // faces +y
    auto o = MakeObject(actor);
    // From y = -1 to y = 1, the front reaches y = 0.5 after 1.5 units, which leaves 0.5 of
    // penetration.
    Move(*o, 0, -1, 0, 1);
    o->interpolationSteps = 1;
    StaticSegment wall(3, 3, 0, 0.5f);
    o->CheckStaticLineSegment(wall.shape, 0);
    ASSERT_EQ(o->results.currentLNS_CNumber, 1);
    const LNS_C& r = SegmentRecord(*o);
    EXPECT_EQ(r.numberOfIntersectedPoints, 1u);
    ExpectPoint(r.contactPoint[0], 0, 0.5f);
    ExpectPoint(r.normal[0], 0, -1);
    EXPECT_NEAR(r.penetrationDistance, 0.5f, 1e-4f);
    ExpectPoint(r.contactPosition, 0, 0.5f);
    EXPECT_EQ(r.myLineSegmentUserId[0], 6);
}

TEST(StaticSegmentSweep, CirclePassingBesideMeetsTheWallsEnd)
{
    // The circle heads for the wall's front but its leading point passes
    // beside it; the wall's end (-2, 0) enters the circle instead.
    Actor actor;
    actor.Frame().Circle(0, 0, 1, 4);
    auto o = MakeObject(actor);
    // The path keeps x at -2.5, half a unit left of the wall's end (-2, 0), so the circle's lowest
    // point never crosses the wall itself.
    Move(*o, -2.5f, 3, -2.5f, -3);
    o->interpolationSteps = 1;
    StaticSegment wall(-2, 0, 2, 0);
    o->CheckStaticLineSegment(wall.shape, 0);
    ASSERT_EQ(o->results.currentLNS_CNumber, 1);
    const LNS_C& r = SegmentRecord(*o);
    ExpectPoint(r.contactPoint[0], -2, 0);
    ExpectPoint(r.normal[0], -0.5f, 0.8660254f);
    // The end enters when the centre is 1 away from (-2, 0). With dx = 0.5, dy = sqrt(1 - 0.25) =
    // 0.8660254, which puts the centre at (-2.5, 0.866). The normal runs from the wall's end to
    // that centre.
    ExpectPoint(r.contactPosition, -2.5f, 0.8660254f);
    EXPECT_EQ(r.myCircleUserId[0], 4);
}
