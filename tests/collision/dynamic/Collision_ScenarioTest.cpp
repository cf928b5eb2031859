// Whole collision passes through the engine, and motions too short to sweep.
#include <gtest/gtest.h>

#include <cmath>

#include "DynamicTestSupport.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"

using namespace Collision2D;
using namespace DynamicTest;

namespace {

// An engine with one 2000 x 2000 layer around the origin.
struct World {
    CollisionEngine engine;
    uint8_t layer;
    World()
    {
        // The layer index returned by AddLayer is narrowed to uint8_t to match the type AddObject
        // takes for the layer.
        layer = uint8_t(engine.AddLayer());
        engine.SetLayerGrid(layer, Math::Point2D(-1000, -1000), 2000, 2000, 100);
    }
    CollisionId Add(Actor& actor, float x, float y, float thickness = 0.0f)
    {
        // release() gives up the unique_ptr's ownership, and the raw pointer is passed to the
        // engine.
        DynamicObject* o = MakeObject(actor, thickness).release();
        o->SetCanCollid(0, true);
        const CollisionId id = engine.AddObject(o, layer, Math::Point2D(x, y));
        // Called after AddObject has placed the object at (x, y).
        o->ResetMotion();
        return id;
    }
    // The engine hands back its object type, which is cast down so the tests can read the dynamic
    // results.
    DynamicObject& Get(CollisionId id) { return static_cast<DynamicObject&>(*engine.GetDynamicObject(id)); }
    void Wall(float ax, float ay, float bx, float by)
    {
        // The segment is given in world coordinates, and the wall is added at the origin.
        StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
        s->SetLineSegment(new Math::LineSegment2D(Math::Point2D(ax, ay), Math::Point2D(bx, by)));
        engine.AddObject(s, layer, Math::Point2D(0, 0));
    }
};

bool Finite(const Math::Vector2D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Every record an object holds carries finite values.
void ExpectFiniteRecords(DynamicObject& o, const char* name)
{
    // Walks every geometric, static-segment and static-circle record the counters cover. For each
    // contact it checks only as many points as the record says it holds.
    const CollisionResults& r = o.results;
    for (int32_t k = 0; k < r.currentDGEO_CNumber; ++k) {
        const DGEO_C& g = r.geometricResults[size_t(k)];
        EXPECT_TRUE(Finite(g.contactPosition)) << name;
        EXPECT_TRUE(std::isfinite(g.contactOrientation)) << name;
        for (int32_t j = 0; j < g.currentCirclesNumber; ++j)
            for (uint32_t p = 0; p < g.circles[size_t(j)].numberOfIntersectedPoints; ++p) {
                EXPECT_TRUE(Finite(g.circles[size_t(j)].contactPoint[p])) << name;
                EXPECT_TRUE(Finite(g.circles[size_t(j)].normal[p])) << name;
                EXPECT_TRUE(std::isfinite(g.circles[size_t(j)].penetrationDistance)) << name;
            }
        for (int32_t j = 0; j < g.currentLineSegmentsNumber; ++j)
            for (uint32_t p = 0; p < g.lineSegments[size_t(j)].numberOfIntersectedPoints; ++p) {
                EXPECT_TRUE(Finite(g.lineSegments[size_t(j)].contactPoint[p])) << name;
                EXPECT_TRUE(Finite(g.lineSegments[size_t(j)].normal[p])) << name;
                EXPECT_TRUE(std::isfinite(g.lineSegments[size_t(j)].penetrationDistance)) << name;
            }
    }
    for (int32_t k = 0; k < r.currentLNS_CNumber; ++k) {
        EXPECT_TRUE(Finite(r.staticLineSegmentResults[size_t(k)].contactPosition)) << name;
        EXPECT_TRUE(Finite(r.staticLineSegmentResults[size_t(k)].contactPoint[0])) << name;
    }
    for (int32_t k = 0; k < r.currentCIR_CNumber; ++k) {
        EXPECT_TRUE(Finite(r.staticCircleResults[size_t(k)].contactPosition)) << name;
        EXPECT_TRUE(Finite(r.staticCircleResults[size_t(k)].contactPoint[0])) << name;
    }
}

} // namespace

TEST(CollisionPass, FastSmallCircleStopsAtAThinWall)
{
    World w;
    Actor actor;
    actor.Frame(QuillRect(2, -2, 2, -2)).Circle(0, 0, 2);
    const CollisionId id = w.Add(actor, -100, 0);
    w.Wall(0, -50, 0, 50);
    // A radius-2 circle goes from x = -100 to x = 100 in one update, crossing the wall at x = 0.
    w.engine.SetObjectPosition(id, Math::Point2D(100, 0));
    w.engine.Update(1.0f / 60.0f);
    DynamicObject& o = w.Get(id);
    // 200 units over 20 sub-steps is 10 per sub-step.
    ASSERT_EQ(o.interpolationSteps, 20);
    ASSERT_EQ(o.results.currentLNS_CNumber, 1);
    // The contact sits at x = -2, where the circle's edge first meets the wall, and not at a
    // sub-step pose such as -10 or 0.
    EXPECT_NEAR(o.results.staticLineSegmentResults[0].contactPosition.x, -2.0f, 1e-3f);
}

TEST(CollisionPass, HeadOnPairReportsTheSameSubStepOnBoth)
{
    World w;
    Actor actor;
    actor.Frame(QuillRect(2, -2, 2, -2)).Circle(0, 0, 2);
    const CollisionId left = w.Add(actor, -20, 0);
    const CollisionId right = w.Add(actor, 20, 0);
    // Each object covers 20 units over 20 sub-steps, so the 40-unit gap closes by 2 per sub-step.
    w.engine.SetObjectPosition(left, Math::Point2D(0, 0));
    w.engine.SetObjectPosition(right, Math::Point2D(0, 0));
    w.engine.Update(1.0f / 60.0f);
    DynamicObject& a = w.Get(left);
    DynamicObject& b = w.Get(right);
    ASSERT_EQ(a.results.currentDGEO_CNumber, 1);
    ASSERT_EQ(b.results.currentDGEO_CNumber, 1);
    // They first touch when 4 apart: after 18 of 20 sub-steps.
    EXPECT_NEAR(a.results.geometricResults[0].contactPosition.x, -2.0f, 1e-3f);
    EXPECT_NEAR(b.results.geometricResults[0].contactPosition.x, 2.0f, 1e-3f);
    // Each record names the other object by the id the engine gave it.
    EXPECT_EQ(a.results.geometricResults[0].id, right);
    EXPECT_EQ(b.results.geometricResults[0].id, left);
    EXPECT_EQ(a.results.geometricResults[0].currentCirclesNumber, 1);
    EXPECT_EQ(b.results.geometricResults[0].currentCirclesNumber, 1);
    // The pass ends with the current pose as the next old pose.
    EXPECT_EQ(a.oldPosition, Math::Point2D(0, 0));
}

TEST(ZeroLengthMotion, NoPairKindGivesNonFiniteValues)
{
    // Objects that only turn about a point where their shapes meet, or do
    // not move at all, touching every kind of partner.
    struct Case {
        const char* name;
        float turnA, turnB;
        float bx;
        bool idle;
    } cases[] = {
        {"both turning", 30, -20, 1.5f, false},
        {"one turning, one resting", 30, 0, 1.5f, false},
        {"both resting", 0, 0, 1.5f, true},
        {"turning, partners touching exactly", 45, 10, 2.0f, false},
    };
    for (const Case& k : cases) {
        Actor actor;
        // Every shape passes through the local origin, the point that does not move.
        actor.Frame(QuillRect(3, -3, 3, -3))
            .Circle(0, 0, 1)
            .Segment(0, 0, 2, 0)
            .Segment(0, 0, 0, -2)
            .Segment(-1, 0, 0, 0);
        auto a = MakeObject(actor, 5.0f), b = MakeObject(actor, 5.0f);
        a->index = 1;
        b->index = 2;
        // Only the "both resting" case sets updating on idle, so that two objects at rest are
        // still checked against each other.
        a->SetUpdateOnIdle(k.idle);
        Move(*a, 0, 0, 0, 0, 0, k.turnA);
        // B faces A, turned 180, and turns by turnB about its own origin at x = bx.
        Move(*b, k.bx, 0, k.bx, 0, 180, 180 + k.turnB);
        a->CheckGeometricCollision(*b, 0);
        // Checked both ways so that each object serves once as the caller.
        b->CheckGeometricCollision(*a, 0);
        StaticCollisionLineSegment wall;
        wall.SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, -5), Math::Point2D(0, 5)));
        StaticCollisionCircle post;
        post.SetCircle(new Math::Circle2D(Math::Point2D(0, 0), 1.0f));
        for (DynamicObject* o : {a.get(), b.get()}) {
            // Objects that move take the swept static checks; the others take the idle ones.
            if (o->moving) {
                o->CheckStaticLineSegment(wall, 0);
                o->CheckStaticCircle(post, 0);
            } else {
                o->CheckStaticLineSegmentIdle(wall, 0);
                o->CheckStaticCircleIdle(post, 0);
            }
            ExpectFiniteRecords(*o, k.name);
        }
    }
}

TEST(ZeroLengthMotion, ATouchingPointThatDoesNotMoveGivesNoTimeOutsideTheSubStep)
{
    // The mover only turns; its touching point sits on the turning point, so
    // its path has no length. A record, if any, must come with a time in [0, 1].
    enum Kind { CirclesMoving, CirclesResting, CircleStatic, SegmentMoving, SegmentResting, SegmentStatic };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {
        {"circle against moving circle", CirclesMoving},
        {"circle against resting circle", CirclesResting},
        {"circle against static circle", CircleStatic},
        {"segment end against moving circle", SegmentMoving},
        {"segment end against resting circle", SegmentResting},
        {"segment end against static circle", SegmentStatic},
    };
    for (const Case& k : cases) {
        const bool circle = k.kind == CirclesMoving || k.kind == CirclesResting || k.kind == CircleStatic;
        Actor mover, target;
        if (circle)
            mover.Frame().Circle(0, 0, 1);
        else
            mover.Frame().Segment(0, 0, 2, 0);   // its end A lies on the turning point
        target.Frame().Circle(0, 0, 1);
        auto a = MakeObject(mover, 5.0f), b = MakeObject(target, 5.0f);
        // The segment turns the other way from the circle, by -10.
        Move(*a, 0, 0, 0, 0, 0, circle ? 10.0f : -10.0f);
        a->interpolationSteps = 1;
        // The partner's circle touches the standing point exactly.
        const float bx = circle ? 2.0f : 0.0f, by = circle ? 0.0f : 1.0f;
        if (k.kind == CirclesMoving || k.kind == SegmentMoving)
            Move(*b, bx, 0.0f + by, bx, by, 0, 5);
        else
            Move(*b, bx, by, bx, by);
        DynamicObject::PairSide sideA, sideB;
        // The resting checks get sideA.time as their best, so tA is read the same way whichever
        // check ran.
        float& tA = sideA.time;
        const float& tB = sideB.time;
        StaticCollisionCircle post;
        post.SetCircle(new Math::Circle2D(Math::Point2D(bx, by), 1.0f));
        switch (k.kind) {
        case CirclesMoving: a->CheckCirclesVsCircles(*b, 0, DynamicObject::SubStep{}, sideA, sideB); break;
        case CirclesResting: a->CheckCirclesVsRestingCircles(*b, 0, 1.0f, 1.0f, tA); break;
        case SegmentMoving: a->CheckLineSegmentsVsCircles(*b, 0, DynamicObject::SubStep{}, sideA, sideB); break;
        case SegmentResting: a->CheckLineSegmentsVsRestingCircles(*b, 0, 1.0f, 1.0f, tA); break;
        // The static case writes no PairSide, so tA and tB keep the values they started with.
        default: a->CheckStaticCircle(post, 0); break;
        }
        const DGEO_C& slot = Slot(*a);
        if (slot.currentCirclesNumber + slot.currentLineSegmentsNumber > 0) {
            EXPECT_TRUE(tA >= 0.0f && tA <= 1.0f) << k.name << " tA " << tA;
        }
        // Every case accepts a time of 2.0 as well as one in [0, 1].
        EXPECT_TRUE(tA == 2.0f || (tA >= 0.0f && tA <= 1.0f)) << k.name << " tA " << tA;
        EXPECT_TRUE(tB == 2.0f || (tB >= 0.0f && tB <= 1.0f)) << k.name << " tB " << tB;
        // Forces ExpectFiniteRecords to inspect the first geometric slot, whatever count the check
        // left.
        a->results.currentDGEO_CNumber = 1;
        ExpectFiniteRecords(*a, k.name);
    }
}
