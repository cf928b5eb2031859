/*
 * Drives CollisionEngine through its public calls: layers and their grids, objects addressed by
 * packed CollisionId values, per-object setters, removal of static shapes, the shared
 * interpolation limit, and writing to and reading from a Core::MemoryFile. The fixture builds one
 * box actor that every fake dynamic object is made on. It also registers
 * FakeDynamicObject::MakeForRead, with readActor pointed at that box, so that Read can rebuild
 * dynamic objects. TearDown clears the engine before deleting the actor, so no stored object is
 * left holding the box once it is gone.
 */
#include <gtest/gtest.h>

#include "FakeDynamicObject.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;
using namespace CollisionTest;

namespace {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.Clear();
        box = MakeBoxActor(QuillRect(10, 0, 10, 0));
        // Read relies on the registered factory to recreate dynamic objects; readActor is given
        // the same box the fixture's own objects use.
        FakeDynamicObject::readActor = box;
        DynamicObjectBase::SetReadFactory(&FakeDynamicObject::MakeForRead);
    }
    void TearDown() override
    {
        engine.Clear();
        FakeDynamicObject::readActor = nullptr;
        DeleteActor(box);
    }
    // Every z level from 0 to 254 is enabled and 255 is left as the object starts, which is why
    // IdSettersReachTheObject expects GetDynamicObjectCanCollid(id, 255) to be false.
    FakeDynamicObject* Make()
    {
        FakeDynamicObject* o = new FakeDynamicObject(box);
        for (int z = 0; z < 255; ++z)
            o->SetCanCollid(uint8_t(z), true);
        return o;
    }

    CollisionEngine engine;
    CollisionActor* box = nullptr;
};

} // namespace

// Each case rewrites the grid of the one layer and checks the result. The expected counts are one
// more than the whole number of cells that fit: 640 / 100 = 6 gives 7 columns, 480 / 100 = 4 gives
// 5 rows. A requested cell of 20 comes back as 50, with the 21 x 11 grid of the 50 case. A
// negative size leaves a single 100-unit cell.
TEST_F(EngineTest, LayerGridSizes)
{
    struct Case {
        int32_t width, height, cell;
        int32_t columns, rows;
        float cellSize;
    };
    const Case cases[] = {
        {640, 480, 100, 7, 5, 100},
        {1000, 500, 50, 21, 11, 50},
        {1000, 500, 20, 21, 11, 50},
        {-500, -500, 100, 1, 1, 100},
    };
    const uint32_t index = engine.AddLayer();
    for (const Case& c : cases) {
        engine.SetLayerGrid(index, Math::Point2D(0, 0), c.width, c.height, c.cell);
        const CollisionGrid* g = engine.GetLayerGrid(index);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetColumns(), c.columns);
        EXPECT_EQ(g->GetRows(), c.rows);
        EXPECT_EQ(g->GetCellSize(), c.cellSize);
    }
    // An index equal to the number of layers names no layer.
    engine.SetLayerGrid(1, Math::Point2D(0, 0), 100, 100, 100);
    EXPECT_EQ(engine.GetLayerGrid(1), nullptr);
    // Nothing stored: the object stays the caller's.
    FakeDynamicObject* o = Make();
    EXPECT_EQ(engine.AddObject(o, 1, Math::Point2D(0, 0)), 0u);
    delete o;
}

// Clear resets the layer numbering as well as the contents, so the first layer afterwards is 0
// again. The first object in it takes dynamic slot 1, so the low 16 bits of its id hold
// kDynamicObjectBase + 1.
TEST_F(EngineTest, IdsAndLayersAfterClear)
{
    engine.AddLayer();
    engine.AddLayer();
    engine.Clear();
    EXPECT_EQ(engine.AddLayer(), 0u);
    const CollisionId id = engine.AddObject(Make(), 0, Math::Point2D(0, 0));
    EXPECT_EQ(engine.GetObjectLayer(id), 0);
    EXPECT_EQ(id & 0xFFFF, kDynamicObjectBase + 1);
}

TEST_F(EngineTest, LayerIdsStopAtTheLastByte)
{
    // A 257th layer would share its id byte with layer 0; the last layer
    // is handed out again instead.
    for (uint32_t k = 0; k < 256; ++k)
        ASSERT_EQ(engine.AddLayer(), k);
    // The 257th request returns 255 and the count stays at 256, so no layer id wraps back onto
    // layer 0.
    EXPECT_EQ(engine.AddLayer(), 255u);
    EXPECT_EQ(engine.GetLayerCount(), 256u);
    const CollisionId first = engine.AddObject(Make(), 0, Math::Point2D(0, 0));
    const CollisionId last = engine.AddObject(Make(), 255, Math::Point2D(0, 0));
    EXPECT_EQ(engine.GetObjectLayer(first), 0);
    EXPECT_EQ(engine.GetObjectLayer(last), 255);
    // Distinct objects show the two ids decode to different layers; the layer-255 object sits in
    // slot 1 of its own layer.
    EXPECT_NE(engine.GetDynamicObject(first), engine.GetDynamicObject(last));
    EXPECT_EQ(engine.GetLayer(255)->GetDynamicObject(1), engine.GetDynamicObject(last));
}

// Every id in the list must be ignored by each call in the loop: getters answer null, 0 or an
// empty rectangle, CloneObject returns 0, and the setters and RemoveObject change nothing. The
// checks after the loop confirm that the stray position (1, 1) and collision type 1 never reached
// the one real object.
TEST_F(EngineTest, IdsThatNameNoObject)
{
    engine.AddLayer();
    const CollisionId real = engine.AddObject(Make(), 0, Math::Point2D(5, 5));
    const CollisionId none[] = {
        0,
        EncodeCollisionId(kDynamicObjectBase, 0, 0),     // slot 0
        EncodeCollisionId(7000, 0, 0),                   // reserved kind
        EncodeCollisionId(kDynamicObjectBase + 2, 0, 0), // slot not taken
        EncodeCollisionId(kDynamicObjectBase + 1, 1, 0), // layer beyond the list
        EncodeCollisionId(kDynamicObjectBase + 1, 255, 0),
    };
    for (CollisionId id : none) {
        EXPECT_EQ(engine.GetCollisionObject(id), nullptr) << id;
        EXPECT_EQ(engine.GetResults(id), nullptr) << id;
        EXPECT_FALSE(engine.ObjectInCollision(id));
        engine.SetObjectPosition(id, Math::Point2D(1, 1));
        engine.SetDynamicObjectCollisionType(id, 1);
        EXPECT_EQ(engine.GetDynamicObjectCollisionType(id), 0);
        EXPECT_EQ(engine.SetObjectZCollision(id, 3), 0);
        EXPECT_EQ(engine.GetCurrentObjectBoundingRectangle(id).right, 0.0f);
        EXPECT_EQ(engine.CloneObject(id, Math::Point2D(0, 0), nullptr), 0u) << id;
        engine.RemoveObject(id);
    }
    EXPECT_NE(engine.GetDynamicObject(real), nullptr);
    EXPECT_EQ(engine.GetDynamicObject(real)->position.x, 5.0f);
    EXPECT_EQ(engine.GetDynamicObjectCollisionType(real), 0);
}

TEST_F(EngineTest, IdSettersReachTheObject)
{
    engine.AddLayer();
    DynamicObjectBase* o = Make();
    o->SetZCollision(3);
    const CollisionId id = engine.AddObject(o, 0, Math::Point2D(0, 0));
    engine.SetObjectZCollision(id, 5);
    EXPECT_EQ(engine.GetObjectZCollision(id), 3); // the id keeps the z it was made with
    EXPECT_EQ(o->GetZCollision(), 5);
    // A z of 255 is not stored as given; the call answers 254.
    EXPECT_EQ(engine.SetObjectZCollision(id, 255), 254);

    // With a center of (10, 5), the stored position is the given point minus the center, so (100,
    // 100) becomes 90, 95. The old position is offset the same way, so 50 becomes 40.
    engine.SetObjectCenter(id, Math::Point2D(10, 5));
    engine.SetObjectPosition(id, Math::Point2D(100, 100));
    EXPECT_EQ(o->position.x, 90.0f);
    EXPECT_EQ(o->position.y, 95.0f);
    engine.SetObjectOldPosition(id, Math::Point2D(50, 50));
    EXPECT_EQ(o->oldPosition.x, 40.0f);
    engine.SetObjectOrientation(id, 30);
    engine.SetObjectOldOrientation(id, 20);
    EXPECT_EQ(o->orientation, 30.0f);
    EXPECT_EQ(o->oldOrientation, 20.0f);
    engine.SetDynamicObjectCanCollid(id, 7, false);
    EXPECT_FALSE(engine.GetDynamicObjectCanCollid(id, 7));
    // Make never enabled 255, so it reads false without any setter.
    EXPECT_FALSE(engine.GetDynamicObjectCanCollid(id, 255));
    engine.SetDynamicObjectUpdateOnIdle(id, true);
    EXPECT_TRUE(engine.GetDynamicObjectUpdateOnIdle(id));
    engine.SetDynamicObjectCollisionThickness(id, 2.5f);
    EXPECT_EQ(engine.GetDynamicObjectCollisionThickness(id), 2.5f);
    engine.SetDynamicObjectBoundingRectangleCheckingTileMap(id, false);
    EXPECT_FALSE(engine.GetDynamicObjectBoundingRectangleCheckingTileMap(id));
    EXPECT_NE(engine.GetDynamicObjectHotSpots(id), nullptr);

    // A tile map reached through the same id-based calls. Setting its center to (5, 5) moves its
    // stored x from 20 to 15, while the two-float SetObjectPosition afterwards stores 7, 8 as
    // given.
    TileMap* map = new TileMap();
    const CollisionId mapId = engine.AddObject(map, 0, Math::Point2D(20, 30));
    engine.SetObjectCenter(mapId, Math::Point2D(5, 5));
    EXPECT_EQ(map->GetPosition().x, 15.0f);
    engine.SetObjectPosition(mapId, 7.0f, 8.0f);
    EXPECT_EQ(map->GetPosition().x, 7.0f);
    EXPECT_EQ(map->GetPosition().y, 8.0f);
    engine.SetObjectBoundingRectangle(mapId, QuillRect(4, 1, 3, 2));
    EXPECT_EQ(engine.GetCurrentObjectBoundingRectangle(mapId).top, 4.0f);
}

// RemoveObject drops one dynamic object by id, while RemoveStaticObjects drops the layer's whole
// static circle array.
TEST_F(EngineTest, RemoveObjectAndStaticObjects)
{
    engine.AddLayer();
    StaticCollisionCircle* c = new StaticCollisionCircle();
    c->SetCircle(new Math::Circle2D(Math::Point2D(50, 50), 10));
    const CollisionId cid = engine.AddObject(c, 0, Math::Point2D(0, 0));
    EXPECT_EQ(engine.GetStaticCircle(cid), c);
    const CollisionId did = engine.AddObject(Make(), 0, Math::Point2D(0, 0));
    engine.RemoveObject(did);
    EXPECT_EQ(engine.GetDynamicObject(did), nullptr);
    // The count includes slot 0, so one circle reads as 2.
    EXPECT_EQ(engine.GetStaticCircleCount(0), 2);
    engine.RemoveStaticObjects(0);
    EXPECT_EQ(engine.GetStaticCircle(cid), nullptr);
    EXPECT_EQ(engine.GetStaticCircleArray(0), nullptr);
    // An Update after the static arrays are gone must still run.
    engine.Update(1.0f / 60);
    engine.Clear(); // the level change that follows must not touch the freed shapes
    EXPECT_EQ(engine.GetLayerCount(), 0u);
}

// Values below 2 are refused and leave the previous limit in place: 1 keeps 20, while 2 is
// accepted. The limit is static, so the last line restores 20 for the tests that follow.
TEST_F(EngineTest, MaximumInterpolationValueKeepsItsFloor)
{
    CollisionEngine::SetMaximumInterpolationValue(20);
    CollisionEngine::SetMaximumInterpolationValue(1);
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), 20);
    CollisionEngine::SetMaximumInterpolationValue(2);
    EXPECT_EQ(CollisionEngine::GetMaximumInterpolationValue(), 2);
    CollisionEngine::SetMaximumInterpolationValue(20);
}

// Object a is removed before writing, so the file carries an empty slot that must still be empty
// after reading. Object b keeps its slot and its x of 30.
TEST_F(EngineTest, WriteClearReadRestoresLayersAndSlots)
{
    engine.AddLayer();
    engine.AddLayer();
    engine.SetLayerGrid(1, Math::Point2D(0, 0), 1000, 500, 50);
    const CollisionId a = engine.AddObject(Make(), 1, Math::Point2D(3, 4));
    const CollisionId b = engine.AddObject(Make(), 1, Math::Point2D(30, 4));
    StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
    s->SetLineSegment(new Math::LineSegment2D(Math::Point2D(0, 0), Math::Point2D(100, 0)));
    const CollisionId sid = engine.AddObject(s, 0, Math::Point2D(0, 0));
    engine.RemoveObject(a);

    Core::MemoryFile file;
    engine.Write(file);
    engine.Clear();
    ASSERT_TRUE(engine.Read(file));
    ASSERT_EQ(engine.GetLayerCount(), 2u);
    EXPECT_EQ(engine.GetLayer(0)->GetId(), 0);
    EXPECT_EQ(engine.GetLayer(1)->GetId(), 1);
    EXPECT_EQ(engine.GetDynamicObject(a), nullptr);
    ASSERT_NE(engine.GetDynamicObject(b), nullptr);
    EXPECT_EQ(engine.GetDynamicObject(b)->position.x, 30.0f);
    ASSERT_NE(engine.GetStaticLineSegment(sid), nullptr);
    EXPECT_EQ(engine.GetLayerGrid(1)->GetColumns(), 21);
    // Layer numbering continues after the layers read back, so the next new layer is 2.
    EXPECT_EQ(engine.AddLayer(), 2u);

    // A damaged file appends nothing.
    Core::MemoryFile cut(file.GetBuffer().GetData(), file.GetBuffer().GetSize() / 2);
    // Clearing first means a layer count of 0 afterwards shows the failed read added nothing.
    engine.Clear();
    EXPECT_FALSE(engine.Read(cut));
    EXPECT_EQ(engine.GetLayerCount(), 0u);
}

// One layer holding two overlapping fakes, a static circle and a tile map, written after one
// Update so that frame's state is part of the file.
TEST_F(EngineTest, DamagedSavesAreRefusedOrReadSafely)
{
    engine.AddLayer();
    engine.SetLayerGrid(0, Math::Point2D(0, 0), 100, 100, 100);
    FakeDynamicObject* a = Make();
    engine.AddObject(a, 0, Math::Point2D(10, 10));
    engine.AddObject(Make(), 0, Math::Point2D(15, 10));
    StaticCollisionCircle* c = new StaticCollisionCircle();
    c->SetCircle(new Math::Circle2D(Math::Point2D(50, 50), 20));
    engine.AddObject(c, 0, Math::Point2D(0, 0));
    engine.AddObject(new TileMap(), 0, Math::Point2D(0, 0));
    engine.Update(0.0f);
    Core::MemoryFile file;
    engine.Write(file);
    // The written bytes are copied so that each damaged variant starts from the same original.
    const std::vector<unsigned char> bytes(file.GetBuffer().GetData(),
                                           file.GetBuffer().GetData() + file.GetBuffer().GetSize());
    // Every byte set to 0xFF in turn, and every length cut short: the reader
    // either refuses the file or reads something it can run and delete.
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::vector<unsigned char> damaged(bytes);
        damaged[i] = 0xFF;
        Core::MemoryFile in(damaged.data(), damaged.size());
        // A new engine for each variant, so a partly read file cannot affect the next trial.
        CollisionEngine other;
        if (other.Read(in))
            other.Update(1.0f / 60);
    }
    // Every seventh prefix, from the empty file up to but not including the full length, must be
    // refused outright.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        Core::MemoryFile in(bytes.data(), n);
        CollisionEngine other;
        EXPECT_FALSE(other.Read(in)) << n;
    }
}
