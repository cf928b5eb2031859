// The dynamic object's set-up and per-frame update.
#include <gtest/gtest.h>

#include <cmath>

#include "DynamicTestSupport.h"
#include "collision/Collision_CollisionEngine.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

// Checks each edge within 1e-3, in the same order as QuillRect's constructor: top, left, right,
// bottom. In the cases, y grows upward, so top is above bottom.
void ExpectRect(const QuillRect& r, float top, float left, float right, float bottom)
{
    EXPECT_NEAR(r.top, top, 1e-3f);
    EXPECT_NEAR(r.left, left, 1e-3f);
    EXPECT_NEAR(r.right, right, 1e-3f);
    EXPECT_NEAR(r.bottom, bottom, 1e-3f);
}

} // namespace

// The cases fit this rule: the larger of the travel length and the turn in degrees, rounded to
// nearest, at least 1 and at most the maximum. So (3, 4) travels 5 and gives 5 steps, 2.4 units
// with 3.5 degrees gives 4, and 35 units gives 20 or 35 depending on the maximum.
TEST(DynamicObjectUpdate, SubStepsFollowTravelAndTurn)
{
    struct Case {
        float dx, dy, turn;
        int32_t maximum;
        int32_t steps;
    } cases[] = {
        {0, 0, 0, 20, 1},     {0.4f, 0, 0, 20, 1}, {1.5f, 0, 0, 20, 2},  {2.49f, 0, 0, 20, 2},
        {3, 0, 7.5f, 20, 8},  {35, 0, 0, 20, 20},  {35, 0, 0, 50, 35},   {2.4f, 0, 3.5f, 20, 4},
        {100, 0, 0, 20, 20},  {0, -3, 0, 20, 3},   {0, 0, -45, 20, 20},  {3, 4, 0, 20, 5},
    };
    MaximumGuard guard;
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    for (const Case& c : cases) {
        CollisionEngine::SetMaximumInterpolationValue(c.maximum);
        auto o = MakeObject(actor);
        Move(*o, 10, 10, 10 + c.dx, 10 + c.dy, 0, c.turn);
        EXPECT_EQ(o->interpolationSteps, c.steps) << c.dx << "," << c.dy << " turn " << c.turn;
        // Any nonzero travel or turn counts as moving. A still pose still gets one sub-step.
        EXPECT_EQ(o->moving, c.dx != 0 || c.dy != 0 || c.turn != 0);
        // Each sub-step takes an even share, so the per-step delta times the step count gives back
        // the whole travel and turn.
        EXPECT_NEAR(o->stepPositionDelta.x * float(c.steps), c.dx, 1e-4f);
        EXPECT_NEAR(o->stepOrientationDelta * float(c.steps), c.turn, 1e-4f);
    }
}

// The end lies one float step above 100. Even that smallest travel counts as moving and rounds up
// to one sub-step.
TEST(DynamicObjectUpdate, SmallestFloatStepStillMoves)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 100, 0, std::nextafter(100.0f, 200.0f), 0);
    EXPECT_TRUE(o->moving);
    EXPECT_EQ(o->interpolationSteps, 1);
}

// A NaN end compares unequal to the start, so the object is moving, and the step count falls back
// to 1 instead of coming from the NaN.
TEST(DynamicObjectUpdate, NotANumberPoseGivesOneSubStep)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, std::nanf(""), 0);
    EXPECT_TRUE(o->moving);
    EXPECT_EQ(o->interpolationSteps, 1);
}

// Each of the four flip combinations picks the matching variant for segments, circles, hot spots
// and the bounding rectangle alike.
TEST(DynamicObjectUpdate, FlipsChooseVariantOfShapesAndRectangle)
{
    struct Case {
        bool h, v;
        int variant;
    } cases[] = {{true, true, HVFlip}, {true, false, HFlip}, {false, true, VFlip}, {false, false, NoFlip}};
    Actor actor;
    actor.Frame(QuillRect(8, 1, 5, 2)).Segment(1, 2, 3, 5).Circle(2, 3, 1).HotSpot(4, 1);
    CollisionFrame* frame = actor.Get()->GetFrame(0, 0);
    for (const Case& c : cases) {
        auto o = MakeObject(actor);
        o->SetCurrentCollisionFrame(0, 0, c.h, c.v);
        Move(*o, 0, 0, 0, 0);
        EXPECT_EQ(o->localLineSegments[0], frame->lineSegments[0]->Variant(c.variant));
        EXPECT_EQ(o->localCircles[0], frame->circles[0]->Variant(c.variant));
        EXPECT_EQ(o->localHotSpots[0], frame->hotSpots[0]->Variant(c.variant));
        const QuillRect& want = frame->Rectangle(c.variant);
        ExpectRect(o->GetBoundingRectangle(), want.top, want.left, want.right, want.bottom);
    }
}

// QuillRect(10, 0, 20, 0) is x from 0 to 20 at heights 0 to 10. Turned 90 degrees
// counter-clockwise about the local origin and placed at (100, 100), it covers x from 90 to 100
// and y from 100 to 120. A turn of 360 gives the unturned box.
TEST(DynamicObjectUpdate, RectanglesTurnAboutTheLocalOrigin)
{
    struct Case {
        float angle;
        float top, left, right, bottom;
    } cases[] = {
        {90, 120, 90, 100, 100},
        {360, 110, 100, 120, 100},
        {0, 110, 100, 120, 100},
    };
    Actor actor;
    actor.Frame(QuillRect(10, 0, 20, 0)).Circle(0, 0, 1);
    for (const Case& c : cases) {
        auto o = MakeObject(actor);
        Move(*o, 100, 100, 100, 100, c.angle, c.angle);
        ExpectRect(o->GetCurrentBoundingRectangle(), c.top, c.left, c.right, c.bottom);
    }
    auto o = MakeObject(actor);
    Move(*o, 100, 100, 100, 100, 359.99f, 359.99f);
    // 359.99 degrees is not snapped to a full turn: the box is worked out from the angle itself,
    // so its bottom moves off 100.
    EXPECT_NE(o->GetCurrentBoundingRectangle().bottom, 100.0f);
}

// The box is 5 units each way around the position. Moving from (0, 0) to (30, -10) gives a union
// of top 5, left -5, right 35 and bottom -15.
TEST(DynamicObjectUpdate, SweptRectangleHoldsOldAndCurrent)
{
    Actor actor;
    actor.Frame(QuillRect(5, -5, 5, -5)).Circle(0, 0, 5);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 30, -10);
    ExpectRect(o->sweptBoundingRectangle, 5, -5, 35, -15);
}

// The stored position is the given point minus the centre, and world shapes turn about the centre,
// not about the stored position.
TEST(DynamicObjectUpdate, WorldShapesTurnAboutTheCentre)
{
    Actor actor;
    actor.Frame().Segment(10, 0, 10, 5).Circle(10, 0, 2).HotSpot(10, 0);
    auto o = MakeObject(actor);
    o->SetCenter(Math::Vector2D(5, 0));
    o->SetOldPosition(Math::Point2D(5, 0));   // stored position (0, 0)
    o->SetPosition(Math::Point2D(5, 0));
    o->SetOrientation(90);
    o->Update();
    // The frame point (10, 0) turns about the pivot (5, 0) to (5, 5).
    EXPECT_NEAR(o->GetCurrentLineSegments()[0]->A.x, 5.0f, 1e-4f);
    EXPECT_NEAR(o->GetCurrentLineSegments()[0]->A.y, 5.0f, 1e-4f);
    EXPECT_NEAR(o->GetCurrentCircles()[0]->center.y, 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(o->GetCurrentCircles()[0]->radius, 2.0f);
    EXPECT_NEAR(o->GetCurrentHotSpot(0).y, 5.0f, 1e-4f);
    // The old shapes keep the old orientation of 0, so their first point stays at x = 10.
    EXPECT_NEAR(o->GetOldLineSegments()[0]->A.x, 10.0f, 1e-4f);
    // Placement along the motion agrees with the world shapes at both ends.
    const Math::Point2D end = o->InterpolatePoint(Math::Point2D(10, 0), 1.0f);
    EXPECT_NEAR(end.x, 5.0f, 1e-4f);
    EXPECT_NEAR(end.y, 5.0f, 1e-4f);
    const Math::Point2D start = o->InterpolatePoint(Math::Point2D(10, 0), 0.0f);
    EXPECT_NEAR(start.x, 10.0f, 1e-4f);
    EXPECT_NEAR(start.y, 0.0f, 1e-4f);
}

TEST(DynamicObjectUpdate, MovePointForwardAndBackwardAreInverse)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 6, 2, 10, 40);
    const Math::Vector2D v(3, -1);
    const Math::Point2D there = o->MovePointForward(v, 0.5f);
    // Forward by half the motion: turned by 15 degrees and moved by (3, 1).
    const Math::Vector2D turned = Math::Rotate(v, 15.0f);
    EXPECT_NEAR(there.x, turned.x + 3.0f, 1e-4f);
    EXPECT_NEAR(there.y, turned.y + 1.0f, 1e-4f);
    // Following a carried point back from the end of a sub-step returns it.
    const Math::Point2D p0 = o->PositionAt(0.25f), p1 = o->PositionAt(0.75f);
    const Math::Point2D x0 = p0 + Math::Vector2D(2, 2);
    const Math::Point2D x1 = p0 + o->MovePointForward(x0 - p0, 0.5f);
    const Math::Point2D back = p1 + o->MovePointBackward(x1 - p1, 0.5f);
    EXPECT_NEAR(back.x, x0.x, 1e-4f);
    EXPECT_NEAR(back.y, x0.y, 1e-4f);
}

// Frame 1 has two segments, but the local list keeps all three slots. Its third entry still holds
// frame 0's data, so lineSegmentCount, not the list size, tells how many are live.
TEST(DynamicObjectUpdate, ShorterFrameUsesOnlyItsOwnShapes)
{
    Actor actor;
    actor.Frame().Segment(0, 0, 1, 0, 1).Segment(0, 1, 1, 1, 2).Segment(0, 2, 1, 2, 3);
    actor.Frame().Segment(0, 0, 2, 0, 4).Segment(0, 1, 2, 1, 5);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 0, 0);
    EXPECT_EQ(o->lineSegmentCount, 3u);
    o->SetCurrentCollisionFrame(0, 1, false, false);
    Move(*o, 0, 0, 0, 0);
    EXPECT_EQ(o->localLineSegments.size(), 3u);
    EXPECT_EQ(o->lineSegmentCount, 2u);
    EXPECT_EQ(o->localLineSegments[1], actor.Get()->GetFrame(0, 1)->lineSegments[1]->Variant(NoFlip));
}

// The frames hold 2, 5 and 5 segments, and no frame has circles.
TEST(DynamicObjectUpdate, WorldListsAreSizedByTheLargestFrame)
{
    Actor actor;
    actor.Frame().Segment(0, 0, 1, 0).Segment(0, 0, 1, 0);
    actor.Frame();
    for (int k = 0; k < 5; ++k)
        actor.Segment(float(k), 0, float(k), 1);
    actor.Frame();
    for (int k = 0; k < 5; ++k)
        actor.Segment(9, 9, 9, 8);
    auto o = MakeObject(actor);
    // Current, old and step lists all take the largest count, five, even though frame 0 has only
    // two.
    EXPECT_EQ(o->GetCurrentLineSegments().size(), 5u);
    EXPECT_EQ(o->GetOldLineSegments().size(), 5u);
    EXPECT_EQ(o->stepLineSegments.size(), 5u);
    EXPECT_TRUE(o->GetCurrentCircles().empty());
    // Initialised from the first five-segment frame.
    EXPECT_EQ(o->GetCurrentLineSegments()[4]->A.x, 4.0f);
}

// Frame 7 is past this animation's single frame, and animation -1 is out of range. Both leave the
// frame null, and the update keeps the last pass's results instead of clearing them.
TEST(DynamicObjectUpdate, FrameOutsideTheActorTakesNoPart)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 5, 0);
    o->results.currentDGEO_CNumber = 1;   // a record of the last pass
    o->SetCurrentCollisionFrame(0, 7, false, false);
    Move(*o, 0, 0, 9, 0);
    EXPECT_EQ(o->GetCurrentCollisionFrame(), nullptr);
    EXPECT_EQ(o->results.currentDGEO_CNumber, 1);
    o->SetCurrentCollisionFrame(-1, 0, false, false);
    o->Update();
    EXPECT_EQ(o->GetCurrentCollisionFrame(), nullptr);
    // An object with no actor at all must get through Update and ResetMotion with a null frame.
    DynamicObject bare;
    bare.Update();
    bare.ResetMotion();
    EXPECT_EQ(bare.GetCurrentCollisionFrame(), nullptr);
}

// The box reaches 1 unit each way, so at (50, 20) it runs from 49 to 51 across and from 19 to 21
// up. ResetMotion makes the old pose equal the new one, so the next Update sees no motion.
// PostUpdate has the same effect after a real move.
TEST(DynamicObjectUpdate, ResetMotionAndPostUpdateStopTheMotion)
{
    Actor actor;
    actor.Frame(QuillRect(1, -1, 1, -1)).Circle(0, 0, 1);
    auto o = MakeObject(actor);
    Move(*o, 0, 0, 0, 0);
    o->SetPosition(Math::Point2D(50, 20));
    o->ResetMotion();
    ExpectRect(o->GetCurrentBoundingRectangle(), 21, 49, 51, 19);
    o->Update();
    EXPECT_FALSE(o->moving);
    o->SetPosition(Math::Point2D(60, 20));
    o->Update();
    EXPECT_TRUE(o->moving);
    o->PostUpdate();
    o->Update();
    EXPECT_FALSE(o->moving);
}

// 255 is stored as 254, and SetPosition takes off the centre: (30, 30) - (10, 5) = (20, 25).
TEST(DynamicObjectSettings, ZLevelPositionAndCentre)
{
    DynamicObject o;
    o.SetZCollision(uint8_t(-1));
    EXPECT_EQ(o.GetZCollision(), 254);
    o.SetCanCollid(254, true);
    EXPECT_TRUE(o.GetCanCollid(o.GetZCollision()));
    o.SetCenter(Math::Vector2D(10, 5));
    o.SetPosition(Math::Point2D(30, 30));
    EXPECT_EQ(o.position, Math::Point2D(20, 25));
    o.SetOldPosition(Math::Point2D(30, 30));
    // Changing the centre works the position out again from the same world point, (30, 30) minus
    // the new centre (0, 0), but leaves oldPosition at (20, 25).
    o.SetCenter(Math::Vector2D(0, 0));
    EXPECT_EQ(o.position, Math::Point2D(30, 30));
    EXPECT_EQ(o.oldPosition, Math::Point2D(20, 25));
}

// Adding 3 a second time is ignored. After five distinct candidates the capacity is 10.
TEST(DynamicObjectSettings, CandidatesAreUniqueAndGrowByFive)
{
    DynamicObject o;
    o.AddCandidate(3);
    o.AddCandidate(3);
    EXPECT_EQ(o.currentCandidatesNumber, 1);
    for (int32_t k = 4; k < 8; ++k)
        o.AddCandidate(k);
    EXPECT_EQ(o.currentCandidatesNumber, 5);
    EXPECT_EQ(o.buffer_Candidates, 10);
}

// Hot spot 2 at (3, 3) plus the position (10, 0) gives (13, 3). Index 3 is past the three hot
// spots and returns the world origin, with no position added.
TEST(DynamicObjectSettings, HotSpotPastTheListIsOrigin)
{
    Actor actor;
    actor.Frame().HotSpot(1, 1).HotSpot(2, 2).HotSpot(3, 3);
    auto o = MakeObject(actor);
    Move(*o, 10, 0, 10, 0);
    EXPECT_EQ(o->GetCurrentHotSpot(2), Math::Point2D(13, 3));
    EXPECT_EQ(o->GetCurrentHotSpot(3), Math::Point2D(0, 0));
}

// A clone keeps the actor, frame choice, flips, thickness and candidates. Its index, kind and pass
// results start at zero.
TEST(DynamicObjectSettings, CopyIsOutsideEveryLayer)
{
    Actor actor;
    actor.Frame().Circle(0, 0, 1).Frame().Circle(0, 0, 2).Circle(1, 1, 1);
    auto o = MakeObject(actor, 3.0f);
    o->index = 12;
    o->SetCurrentCollisionFrame(0, 1, true, false);
    Move(*o, 0, 0, 4, 0);
    o->results.currentDGEO_CNumber = 2;
    o->AddCandidate(9);
    std::unique_ptr<DynamicObjectBase> copyBase(o->Clone());
    DynamicObject& copy = static_cast<DynamicObject&>(*copyBase);
    EXPECT_EQ(copy.GetKind(), 0);
    EXPECT_EQ(copy.index, 0);
    EXPECT_EQ(copy.results.currentDGEO_CNumber, 0);
    EXPECT_EQ(copy.collisionActor, actor.Get());
    EXPECT_EQ(copy.animationIndex, 0);
    EXPECT_EQ(copy.frameIndex, 1);
    EXPECT_TRUE(copy.flipH);
    EXPECT_FALSE(copy.flipV);
    EXPECT_EQ(copy.GetCollisionThickness(), 3.0f);
    EXPECT_EQ(copy.currentCandidatesNumber, 1);
    // Until its next update the copy sits on frame 0; the world lists are its own.
    EXPECT_EQ(copy.GetCurrentCollisionFrame(), actor.Get()->GetFrame(0, 0));
    EXPECT_EQ(copy.GetCurrentCircles().size(), 2u);
    EXPECT_NE(copy.GetCurrentCircles()[0], o->GetCurrentCircles()[0]);
    copy.Update();
    EXPECT_EQ(copy.circleCount, 2u);
}

// Switching actors rebuilds the world lists from the new actor: no circles and one segment.
TEST(DynamicObjectSettings, SetCollisionActorReplacesTheWorldShapes)
{
    Actor first, second;
    first.Frame().Circle(0, 0, 1).Circle(1, 0, 1);
    second.Frame().Segment(0, 0, 1, 0);
    auto o = MakeObject(first);
    Move(*o, 0, 0, 1, 0);
    o->SetCollisionActor(second.Get(), 0, 0);
    EXPECT_TRUE(o->GetCurrentCircles().empty());
    EXPECT_EQ(o->GetCurrentLineSegments().size(), 1u);
    Move(*o, 0, 0, 1, 0);
    EXPECT_EQ(o->circleCount, 0u);
    EXPECT_EQ(o->lineSegmentCount, 1u);
}
