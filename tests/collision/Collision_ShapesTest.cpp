/*
 * Checks the static and frame collision shapes. Serial ids are counted per class and restart at 1
 * after CollisionEngine::Clear, and Clone and assignment copy the geometry into new objects. Each
 * file form is byte-exact, and Read restores the saved id counter, clears the owner and refuses a
 * record of another kind or one cut short.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_StaticShapes.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;

TEST(StaticShapes, SerialIdsCountPerClassFromOne)
{
    CollisionEngine engine;
    // Clearing the engine restarts each class's counter, so the ids below do not depend on shapes
    // made by earlier tests.
    engine.Clear();
    StaticCollisionCircle a, b;
    StaticCollisionLineSegment s;
    EXPECT_EQ(a.GetId(), 1u);
    EXPECT_EQ(b.GetId(), 2u);
    EXPECT_EQ(s.GetId(), 1u);
    EXPECT_EQ(a.kind, KIND_STATIC_CIRCLE);
    EXPECT_EQ(s.kind, KIND_STATIC_LINE_SEGMENT);
}

TEST(StaticShapes, CopiesOwnTheirGeometryAndTakeANewId)
{
    StaticCollisionCircle* source = new StaticCollisionCircle();
    source->SetCircle(new Math::Circle2D(Math::Point2D(1, 2), 3));
    source->SetZCollision(4);
    source->SetUserId(9);
    source->testedThisFrame = true;
    StaticCollisionCircle* copy = source->Clone();
    // Clone draws the next serial id but copies z, the user id and the per-frame tested flag.
    EXPECT_EQ(copy->GetId(), source->GetId() + 1);
    EXPECT_EQ(copy->GetZCollision(), 4);
    EXPECT_EQ(copy->GetUserId(), 9);
    EXPECT_TRUE(copy->testedThisFrame);
    EXPECT_NE(copy->GetCircle(), source->GetCircle());
    // Deleting the source before reading the copy's radius shows that the copy holds its own
    // circle.
    delete source;
    EXPECT_FLOAT_EQ(copy->GetCircle()->radius, 3);

    StaticCollisionLineSegment seg;
    seg.SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(5, 0)));
    StaticCollisionLineSegment other;
    const uint32_t keptId = other.GetId();
    other = seg;
    // Assignment copies the geometry but keeps the target's own id.
    EXPECT_EQ(other.GetId(), keptId);
    EXPECT_NE(other.GetLineSegment(), seg.GetLineSegment());
    EXPECT_FLOAT_EQ(other.GetLineSegment()->B.x, 5);
    delete copy;
}

TEST(StaticShapes, LoadSetsTheCounter)
{
    CollisionEngine engine;
    engine.Clear();
    StaticCollisionCircle saved; // id 1
    saved.SetCircle(new Math::Circle2D(Math::Point2D(1, 1), 1));
    // Each temporary takes an id, from 2 to 16, leaving 17 as the next one.
    for (int i = 0; i < 15; ++i)
        StaticCollisionCircle();
    ASSERT_EQ(StaticCollisionCircle::GetIdCounter(), 17u);
    Core::MemoryFile file;
    saved.Write(file);
    EXPECT_EQ(file.GetBuffer().GetSize(), 30u);

    engine.Clear();
    StaticCollisionCircle loaded;
    ASSERT_TRUE(loaded.Read(file));
    EXPECT_EQ(loaded.GetId(), 1u);
    EXPECT_EQ(loaded.GetOwner(), nullptr);
    EXPECT_FLOAT_EQ(loaded.GetCircle()->center.x, 1);
    // Clear would restart the counter at 1, yet the next shape gets 17, so Read restored the
    // counter saved with the circle.
    StaticCollisionCircle next;
    EXPECT_EQ(next.GetId(), 17u);

    StaticCollisionLineSegment s;
    s.SetLineSegment(new Math::LineSegment2D());
    Core::MemoryFile sf;
    s.Write(sf);
    EXPECT_EQ(sf.GetBuffer().GetSize(), 34u);
    // A record of the other kind is refused.
    StaticCollisionCircle wrong;
    EXPECT_FALSE(wrong.Read(sf));
}

TEST(FrameShapes, CircleFileFormEndsWithTheUserId)
{
    CollisionFrame f;
    f.AddCircle(Math::Point2D(1, 2), 3, 5, true);
    Core::MemoryFile file;
    f.circles[0]->Write(file);
    ASSERT_EQ(file.GetBuffer().GetSize(), 52u);
    int32_t last = 0;
    // Bytes 48 to 51 of the 52 hold the user id 5.
    std::memcpy(&last, file.GetBuffer().GetData() + 48, 4);
    EXPECT_EQ(last, 5);

    DynamicCollisionCircle back;
    ASSERT_TRUE(back.Read(file));
    // The flipped copy is negated in y: a center y of 2 reads back as -2.
    EXPECT_FLOAT_EQ(back.circleHVFlip->center.y, -2);

    Core::MemoryFile cut(file.GetBuffer().GetData(), 20);
    DynamicCollisionCircle partial;
    // Twenty bytes stop the read partway, and the failed Read leaves the unflipped circle unset.
    EXPECT_FALSE(partial.Read(cut));
    EXPECT_EQ(partial.circleNoFlip, nullptr);
}
