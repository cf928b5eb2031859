// The swept bounding-rectangle test between two objects.
#include <gtest/gtest.h>

#include "DynamicTestSupport.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

struct Pair {
    Actor actor;
    std::unique_ptr<DynamicObject> a, b;
    Pair()
    {
        actor.Frame(QuillRect(1, -1, 1, -1)).Circle(0, 0, 1);
        a = MakeObject(actor, 0.0f, 0);
        b = MakeObject(actor, 0.0f, 0);
        a->index = 3;
        b->index = 4;
        b->SetZCollision(7);
    }
};

} // namespace

// A contact needs the two rectangles to overlap by at least one unit on each axis. The frame spans
// two units each way, so with b at (1.1, 0) the x-spans [-1, 1] and [0.1, 2.1] share only 0.9 and
// give nothing. At (0.5, 0.5) both overlaps are 1.5, which counts.
TEST(RectangleSweep, OverlapNeedsAWholeUnitEachWay)
{
    struct Case {
        float bx, by;
        bool contact;
    } cases[] = {
        {1.0f, 0.0f, true},    // overlap 1 x 2
        {1.1f, 0.0f, false},   // 0.9 wide
        {2.0f, 0.0f, false},   // edges touch
        {0.0f, 1.5f, false},   // 0.5 high
        {0.5f, 0.5f, true},
    };
    // A fresh Pair for each case, so both result counters start at zero and no record carries over
    // between cases.
    for (const Case& c : cases) {
        Pair p;
        Move(*p.a, 0, 0, 0, 0);
        Move(*p.b, c.bx, c.by, c.bx, c.by);
        // One call fills the results of both objects, so b's count is checked without calling b.
        p.a->CheckRectangleCollision(*p.b, 2);
        EXPECT_EQ(p.a->results.currentBRECT_CNumber, c.contact ? 1 : 0) << c.bx << "," << c.by;
        EXPECT_EQ(p.b->results.currentBRECT_CNumber, c.contact ? 1 : 0);
    }
}

TEST(RectangleSweep, RestingObjectsAreTestedAtTheirCurrentPose)
{
    Pair p;
    Move(*p.a, 0, 0, 0, 0);
    Move(*p.b, 1, 0, 1, 0);
    p.a->CheckRectangleCollision(*p.b, 2);
    const BRECT_C& mine = p.a->results.rectangleResults[0];
    // The record on a names b: its index 4 above the base, the value 2 passed to the call, and b's
    // Z value 7. The mirror record on b carries 0, because a was given no Z value.
    EXPECT_EQ(mine.id, EncodeCollisionId(kDynamicObjectBase + 4, 2, 7));
    // With neither object moving, the contact position is a's current pose, and the intersection
    // runs from 0 to 1 on x.
    EXPECT_EQ(mine.contactPosition, Math::Point2D(0, 0));
    EXPECT_EQ(mine.rectangleIntersection.left, 0.0f);
    EXPECT_EQ(mine.rectangleIntersection.right, 1.0f);
    const BRECT_C& theirs = p.b->results.rectangleResults[0];
    EXPECT_EQ(theirs.id, EncodeCollisionId(kDynamicObjectBase + 3, 2, 0));
    EXPECT_EQ(theirs.contactPosition, Math::Point2D(1, 0));
}

TEST(RectangleSweep, FastObjectIsCaughtAtTheFirstOverlappingSubStep)
{
    Pair p;
    // At one unit per sub-step, a spans [i - 1, i + 1] at sub-step i, against b's fixed span [4.5,
    // 6.5].
    Move(*p.a, 0, 0, 10, 0);    // 10 sub-steps
    Move(*p.b, 5.5f, 0, 5.5f, 0);
    p.a->CheckRectangleCollision(*p.b, 0);
    ASSERT_EQ(p.a->results.currentBRECT_CNumber, 1);
    // At i = 4 the overlap [4.5, 5] is too thin; at i = 5 [4.5, 6] counts.
    EXPECT_FLOAT_EQ(p.a->results.rectangleResults[0].contactPosition.x, 5.0f);
    EXPECT_EQ(p.b->results.currentBRECT_CNumber, 1);
    // One record per object and call, however many later sub-steps overlap.
    EXPECT_EQ(p.a->results.rectangleResults[1].id, 0u);
}

TEST(RectangleSweep, EachObjectKeepsToItsOwnMotion)
{
    // A (3 sub-steps) ends at x = 3; B (10 sub-steps) comes from x = 16 to 6.
    // Carried on by the longer loop A would run into B; at its own pace it stops short.
    Pair p;
    Move(*p.a, 0, 0, 3, 0);
    Move(*p.b, 16, 0, 6, 0);
    p.a->CheckRectangleCollision(*p.b, 0);
    // A ends spanning [2, 4] and B ends spanning [5, 7], so at no pose on their own paths do they
    // overlap.
    EXPECT_EQ(p.a->results.currentBRECT_CNumber, 0);
    EXPECT_EQ(p.b->results.currentBRECT_CNumber, 0);
    // Each stepPosition ends at its own object's final pose, not at a pose taken from the other
    // object's sub-step count.
    EXPECT_FLOAT_EQ(p.a->stepPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(p.b->stepPosition.x, 6.0f);
}

TEST(RectangleSweep, TurningObjectStaysInPlace)
{
    Actor actor;
    actor.Frame(QuillRect(10, -10, 10, -10)).Circle(0, 0, 1);
    auto turning = MakeObject(actor, 0.0f, 0);
    auto near = MakeObject(actor, 0.0f, 0);
    auto far = MakeObject(actor, 0.0f, 0);
    // The turning object keeps its place at (500, 0) and only turns, from 0 to 20.
    Move(*turning, 500, 0, 500, 0, 0, 20);
    Move(*near, 515, 0, 515, 0);
    Move(*far, 470, 171, 470, 171);
    // The far object is checked first and leaves the count at zero, so the single record found
    // next can only belong to the near one.
    turning->CheckRectangleCollision(*far, 0);
    EXPECT_EQ(turning->results.currentBRECT_CNumber, 0);
    turning->CheckRectangleCollision(*near, 0);
    // The near rectangle reaches from 505 to 525 and the turning one from 490 to 510, so they
    // overlap by 5 on x.
    ASSERT_EQ(turning->results.currentBRECT_CNumber, 1);
    EXPECT_EQ(turning->results.rectangleResults[0].contactPosition, Math::Point2D(500, 0));
    EXPECT_FLOAT_EQ(turning->results.rectangleResults[0].contactOrientation, 1.0f);
}
