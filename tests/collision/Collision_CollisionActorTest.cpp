/*
 * Tests how collision frames build their flipped variants, copy and write their shapes, and how
 * collision actors look up frames and read saved files. Each shape added with flipping on gets
 * mirrored copies for horizontal, vertical and both flips, and the tests check the numbers and the
 * facing of each copy. Byte counts of written frames and actors are pinned so that any change to
 * the saved layout shows. Read is checked to refuse counts that the file cannot hold.
 */
#include <gtest/gtest.h>

#include "collision/Collision_CollisionActor.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;

namespace {

// Compares each edge with float tolerance, in the same order the tests pass them to QuillRect.
void ExpectRect(const QuillRect& r, float top, float left, float right, float bottom)
{
    EXPECT_FLOAT_EQ(r.top, top);
    EXPECT_FLOAT_EQ(r.left, left);
    EXPECT_FLOAT_EQ(r.right, right);
    EXPECT_FLOAT_EQ(r.bottom, bottom);
}

// ASSERT_NE returns only from this helper, so a null segment fails the test without the field
// checks reading through it.
void ExpectSegment(const Math::LineSegment2D* s, float ax, float ay, float bx, float by)
{
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->A.x, ax);
    EXPECT_FLOAT_EQ(s->A.y, ay);
    EXPECT_FLOAT_EQ(s->B.x, bx);
    EXPECT_FLOAT_EQ(s->B.y, by);
}

// Cross product of the segment's direction with the direction to p: which
// side of a one-sided segment p lies on (positive: the front).
float SideOf(const Math::LineSegment2D& s, const Math::Point2D& p)
{
    return (s.B.x - s.A.x) * (p.y - s.A.y) - (s.B.y - s.A.y) * (p.x - s.A.x);
}

} // namespace

TEST(CollisionFrame, FlipVariantsOfRectangles)
{
    CollisionFrame f;
    f.SetBoundingRectangle(QuillRect(10, -4, 6, -2), true);
    ExpectRect(f.Rectangle(NoFlip), 10, -4, 6, -2);
    // Rectangle (10, -4, 6, -2) flipped both ways negates and swaps each pair: top becomes -bottom
    // = 2, left -right = -6, right -left = 4, bottom -top = -10.
    ExpectRect(f.Rectangle(HVFlip), 2, -6, 4, -10);
    ExpectRect(f.Rectangle(HFlip), 10, -6, 4, -2);
    ExpectRect(f.Rectangle(VFlip), 2, -4, 6, -10);

    // With flipping off, all four variants keep the unflipped rectangle.
    f.SetBoundingRectangle(QuillRect(10, -4, 6, -2), false);
    for (int v = 0; v < 4; ++v)
        ExpectRect(f.Rectangle(v), 10, -4, 6, -2);

    EXPECT_EQ(FlipVariantOf(false, false), NoFlip);
    EXPECT_EQ(FlipVariantOf(true, true), HVFlip);
    EXPECT_EQ(FlipVariantOf(true, false), HFlip);
    EXPECT_EQ(FlipVariantOf(false, true), VFlip);
}

TEST(CollisionFrame, FlippedFrameMirrorsItsShapes)
{
    CollisionFrame f;
    f.AddLineSegment(Math::Point2D(1, 2), Math::Point2D(3, 5), 7, true);
    f.AddCircle(Math::Point2D(3, -1), 2.5f, 8, true);
    f.AddHotSpot(Math::Point2D(-4, 6), true);
    const DynamicCollisionLineSegment& s = *f.lineSegments[0];
    // A horizontal flip negates x and swaps the end points: (1,2)-(3,5) becomes (-3,5)-(-1,2), so
    // the front stays on the mirrored side.
    ExpectSegment(s.lineSegmentHFlip, -3, 5, -1, 2);
    ExpectSegment(s.lineSegmentVFlip, 3, -5, 1, -2);
    // A half turn keeps the facing, so its end points stay in order.
    ExpectSegment(s.lineSegmentHVFlip, -1, -2, -3, -5);
    EXPECT_EQ(s.GetUserId(), 7);

    // Every variant keeps the front on the mirrored side of the same point.
    const Math::Point2D front(0, 6);
    // For the unflipped segment: (3-1)*(6-2) - (5-2)*(0-1) = 8 + 3 = 11, so (0, 6) lies in front.
    ASSERT_GT(SideOf(*s.lineSegmentNoFlip, front), 0.0f);
    EXPECT_GT(SideOf(*s.lineSegmentHFlip, Math::Point2D(-front.x, front.y)), 0.0f);
    EXPECT_GT(SideOf(*s.lineSegmentVFlip, Math::Point2D(front.x, -front.y)), 0.0f);
    EXPECT_GT(SideOf(*s.lineSegmentHVFlip, Math::Point2D(-front.x, -front.y)), 0.0f);

    const DynamicCollisionCircle& c = *f.circles[0];
    struct Case { int flip; float x, y; };
    const Case circles[] = {{NoFlip, 3, -1}, {HVFlip, -3, 1}, {HFlip, -3, -1}, {VFlip, 3, 1}};
    for (const Case& k : circles) {
        EXPECT_FLOAT_EQ(c.Variant(k.flip)->center.x, k.x);
        EXPECT_FLOAT_EQ(c.Variant(k.flip)->center.y, k.y);
        EXPECT_FLOAT_EQ(c.Variant(k.flip)->radius, 2.5f);
    }
    const DynamicCollisionHotSpot& h = *f.hotSpots[0];
    const Case spots[] = {{NoFlip, -4, 6}, {HVFlip, 4, -6}, {HFlip, 4, 6}, {VFlip, -4, -6}};
    for (const Case& k : spots) {
        EXPECT_FLOAT_EQ(h.Variant(k.flip)->x, k.x);
        EXPECT_FLOAT_EQ(h.Variant(k.flip)->y, k.y);
    }
}

TEST(CollisionFrame, UnflippedVariantsAreSeparateCopies)
{
    CollisionFrame f;
    f.AddCircle(Math::Point2D(1, 1), 2, 0, false);
    DynamicCollisionCircle& c = *f.circles[0];
    // Changing one variant leaves the others alone, so even unflipped variants are distinct
    // objects.
    c.circleHFlip->radius = 9;
    EXPECT_FLOAT_EQ(c.circleNoFlip->radius, 2);
    EXPECT_FLOAT_EQ(c.circleVFlip->radius, 2);

    // A copied frame owns its own shapes.
    CollisionFrame* copy = new CollisionFrame(f);
    // Changing and deleting the copy leaves the original's circle intact, so copying duplicates
    // the shapes.
    copy->circles[0]->circleNoFlip->radius = 4;
    delete copy;
    EXPECT_FLOAT_EQ(c.circleNoFlip->radius, 2);
}

TEST(CollisionActor, SavedSizesAndRoundTrip)
{
    CollisionFrame empty;
    empty.SetBoundingRectangle(QuillRect(1, 0, 1, 0), true);
    Core::MemoryFile ff;
    empty.Write(ff);
    // An empty frame with only its rectangle writes 76 bytes; one animation holding that frame
    // inside an actor adds 8 more.
    EXPECT_EQ(ff.GetBuffer().GetSize(), 76u);

    CollisionActor actor;
    CollisionAnimation* anim = new CollisionAnimation();
    CollisionFrame* frame = new CollisionFrame();
    frame->SetBoundingRectangle(QuillRect(1, 0, 1, 0), true);
    anim->AddCollisionFrame(frame);
    actor.AddCollisionAnimation(anim);
    Core::MemoryFile af;
    actor.Write(af);
    EXPECT_EQ(af.GetBuffer().GetSize(), 84u);

    frame->AddCircle(Math::Point2D(2, 3), 4, 5, true);
    frame->AddLineSegment(Math::Point2D(0, 0), Math::Point2D(1, 0), 6, true);
    frame->AddHotSpot(Math::Point2D(7, 8), true);
    Core::MemoryFile full;
    actor.Write(full);
    // Each added circle, segment and hot spot adds 52, 68 and 32 bytes respectively.
    EXPECT_EQ(full.GetBuffer().GetSize(), 84u + 52 + 68 + 32);

    CollisionActor back;
    ASSERT_TRUE(back.Read(full));
    ASSERT_EQ(back.animations.size(), 1u);
    CollisionFrame* f = back.GetFrame(0, 0);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->circles.size(), 1u);
    // Read back, the flipped variants match mirrored values: circle x 2 becomes -2 under HFlip,
    // hot spot y 8 becomes -8 under VFlip.
    EXPECT_FLOAT_EQ(f->circles[0]->circleHFlip->center.x, -2);
    EXPECT_EQ(f->lineSegments[0]->GetUserId(), 6);
    EXPECT_FLOAT_EQ(f->hotSpots[0]->hotSpotVFlip->y, -8);
    back.DeleteContents();
    actor.DeleteContents();
}

TEST(CollisionActor, FrameLookupOutsideTheListsFindsNothing)
{
    CollisionActor actor;
    CollisionAnimation* a = new CollisionAnimation();
    a->AddCollisionFrame(new CollisionFrame());
    a->AddCollisionFrame(new CollisionFrame());
    actor.AddCollisionAnimation(a);
    struct Case { int64_t animation, frame; bool found; };
    // Indexes past the end or below zero, for either the animation or the frame, give null.
    const Case cases[] = {{0, 0, true}, {0, 1, true}, {0, 2, false}, {1, 0, false}, {-1, 0, false}, {0, -1, false}};
    for (const Case& c : cases)
        EXPECT_EQ(actor.GetFrame(c.animation, c.frame) != nullptr, c.found) << c.animation << "," << c.frame;
    actor.DeleteContents();
}

TEST(CollisionActor, ReadRejectsCountsBeyondTheFile)
{
    Core::MemoryFile file;
    // A count of a million followed by a single value cannot fit the file, so Read must fail
    // rather than read past its end.
    file << 1000000 << 1;
    CollisionActor actor;
    EXPECT_FALSE(actor.Read(file));
    actor.DeleteContents();

    Core::MemoryFile negative;
    // A negative count is refused as well.
    negative << -1;
    CollisionActor other;
    EXPECT_FALSE(other.Read(negative));
    other.DeleteContents();
}
