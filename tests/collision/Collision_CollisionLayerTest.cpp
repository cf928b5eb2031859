/*
 * Exercises CollisionLayer, which keeps dynamic objects, static circles, static line segments and
 * tile maps in slot arrays and lists them in the cells of its CollisionGrid. In Update it tests
 * moving or idle-updated objects against each other and against static shapes. The fixture resets
 * the static id counters of layers and of both static shape kinds, so ids start alike in every
 * test, and points FakeDynamicObject::log at a CallLog. Each expected log entry names a test kind,
 * then the object that ran the test, then its partner as a name or static slot. Objects the layer
 * accepts are handed to it; refused ones are deleted by the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "FakeDynamicObject.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;
using namespace CollisionTest;

namespace {

class LayerTest : public ::testing::Test {
protected:
    // The id counters are static, so without these resets DefaultLayer's ids of 0 and 1 would
    // depend on how many layers earlier tests made.
    void SetUp() override
    {
        CollisionLayer::ResetLayerIdCounter();
        StaticCollisionCircle::ResetIdCounter();
        StaticCollisionLineSegment::ResetIdCounter();
        FakeDynamicObject::log = &log;
        box = MakeBoxActor(QuillRect(10, 0, 10, 0));
        FakeDynamicObject::readActor = box;
        DynamicObjectBase::SetReadFactory(&FakeDynamicObject::MakeForRead);
    }
    void TearDown() override
    {
        FakeDynamicObject::log = nullptr;
        FakeDynamicObject::readActor = nullptr;
        DeleteActor(box);
    }

    // z levels 0 to 254 are enabled. Types 0 and 1 select the rect and geo tests seen in
    // TestKindFollowsBothCollisionTypes.
    FakeDynamicObject* Make(const std::string& name, uint8_t type = 0)
    {
        FakeDynamicObject* o = new FakeDynamicObject(box);
        o->name = name;
        o->SetCollisionType(type);
        for (int z = 0; z < 255; ++z)
            o->SetCanCollid(uint8_t(z), true);
        return o;
    }

    // Adds at rest at p; `from` makes it move from there to p this frame.
    FakeDynamicObject* Add(CollisionLayer& layer, const std::string& name, const Math::Point2D& p,
                           uint8_t type = 0)
    {
        FakeDynamicObject* o = Make(name, type);
        // An id of 0 would mean the layer refused the object.
        EXPECT_NE(layer.AddObject(o, p), 0u);
        // Setting oldPosition equal to the stored position leaves the object at rest. Tests then
        // change oldPosition so that the object counts as moving in the next Update.
        o->oldPosition = o->position;
        return o;
    }

    static StaticCollisionCircle* Circle(float x, float y, float r)
    {
        StaticCollisionCircle* c = new StaticCollisionCircle();
        c->SetCircle(new Math::Circle2D(Math::Point2D(x, y), r));
        return c;
    }
    static StaticCollisionLineSegment* Segment(float ax, float ay, float bx, float by)
    {
        StaticCollisionLineSegment* s = new StaticCollisionLineSegment();
        s->SetLineSegment(new Math::LineSegment2D(Math::Point2D(ax, ay), Math::Point2D(bx, by)));
        return s;
    }
    static bool Listed(const SlotList& list, int32_t slot)
    {
        return list.Contains(slot);
    }

    CallLog log;
    CollisionActor* box = nullptr;
};

} // namespace

// A fresh layer counts 1 dynamic object, the unused slot 0, with room for 25. Static circles start
// with room for 10, and the default grid is 6 columns by 4 rows of 100 units.
TEST_F(LayerTest, DefaultLayer)
{
    CollisionLayer layer;
    EXPECT_EQ(layer.GetId(), 0);
    CollisionLayer second;
    EXPECT_EQ(second.GetId(), 1);
    EXPECT_EQ(layer.GetDynamicObjectCount(), 1);
    EXPECT_EQ(layer.GetDynamicObjectCapacity(), 25);
    EXPECT_EQ(layer.GetStaticCircleCapacity(), 10);
    EXPECT_EQ(layer.GetGrid().GetColumns(), 6);
    EXPECT_EQ(layer.GetGrid().GetRows(), 4);
    EXPECT_EQ(layer.GetGrid().GetCellSize(), 100.0f);
}

// A at (20, 20) and B at (25, 20) overlap, and an object moves when its oldPosition differs from
// its position. Each expected entry shows which of the pair ran the single test. The mover runs
// it, and A runs it when both move. Among resting objects only those set to update on idle run it,
// and A when both are. Two resting objects without idle updates are not tested.
TEST_F(LayerTest, HolderOfAPair)
{
    struct Case {
        const char* what;
        bool aMoves, bMoves, aIdle, bIdle;
        const char* expected; // nullptr: no test
    };
    const Case cases[] = {
        {"both moving", true, true, false, false, "rect A B"},
        {"only B moving", false, true, false, false, "rect B A"},
        {"only A moving", true, false, false, false, "rect A B"},
        {"resting, only B idle-updated", false, false, false, true, "rect B A"},
        {"resting, both idle-updated", false, false, true, true, "rect A B"},
        {"resting without idle updates", false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        log.entries.clear();
        // A new layer per case keeps slots 1 and 2 for A and B.
        CollisionLayer layer;
        FakeDynamicObject* a = Add(layer, "A", Math::Point2D(20, 20));
        FakeDynamicObject* b = Add(layer, "B", Math::Point2D(25, 20));
        if (c.aMoves) a->oldPosition = Math::Point2D(19, 20);
        if (c.bMoves) b->oldPosition = Math::Point2D(26, 20);
        a->SetUpdateOnIdle(c.aIdle);
        b->SetUpdateOnIdle(c.bIdle);
        layer.Update(1.0f / 60);
        if (c.expected) {
            EXPECT_EQ(log.entries.size(), 1u) << c.what;
            EXPECT_TRUE(log.Has(c.expected)) << c.what;
        } else {
            EXPECT_TRUE(log.entries.empty()) << c.what;
        }
    }
}

// A (slot 1, z 1) may not collide with z 2, while B (slot 2, z 2) allows z 1 and is the one
// moving. No entry is logged, because A's table alone decides the pair.
TEST_F(LayerTest, OnlyTheLowerSlotsTableDecides)
{
    CollisionLayer layer;
    FakeDynamicObject* a = Add(layer, "A", Math::Point2D(20, 20));
    FakeDynamicObject* b = Add(layer, "B", Math::Point2D(25, 20));
    a->SetZCollision(1);
    b->SetZCollision(2);
    a->SetCanCollid(2, false);
    b->SetCanCollid(1, true);
    b->oldPosition = Math::Point2D(26, 20);
    layer.Update(0.0f);
    EXPECT_TRUE(log.entries.empty());
}

// The kind is geo only when both collision types are 1; a type of 0 on either side gives rect. The
// object moved from (0, 0) runs the test.
TEST_F(LayerTest, TestKindFollowsBothCollisionTypes)
{
    struct Case {
        uint8_t aType, bType;
        bool aMoves;
        const char* expected;
    };
    const Case cases[] = {
        {0, 1, true, "rect A B"},
        {1, 0, true, "rect A B"},
        {1, 0, false, "rect B A"},
        {0, 1, false, "rect B A"},
        {1, 1, true, "geo A B"},
    };
    for (const Case& c : cases) {
        log.entries.clear();
        CollisionLayer layer;
        FakeDynamicObject* a = Add(layer, "A", Math::Point2D(20, 20), c.aType);
        FakeDynamicObject* b = Add(layer, "B", Math::Point2D(25, 20), c.bType);
        (c.aMoves ? a : b)->oldPosition = Math::Point2D(0, 0);
        layer.Update(0.0f);
        EXPECT_EQ(log.entries.size(), 1u);
        EXPECT_TRUE(log.Has(c.expected)) << c.expected;
    }
}

// A spans columns 0 and 1 and both boxes reach across y = 100, so they share several cells, yet
// the pair is tested once. The candidate is kept only on A: A lists slot 2 once and B lists
// nothing.
TEST_F(LayerTest, PairSharingSeveralCellsIsTestedOnce)
{
    CollisionLayer layer;
    // Both rectangles straddle the line x = 100 and reach up across y = 100.
    FakeDynamicObject* a = Add(layer, "A", Math::Point2D(92, 95));
    FakeDynamicObject* b = Add(layer, "B", Math::Point2D(96, 92));
    a->oldPosition = Math::Point2D(91, 95);
    b->oldPosition = Math::Point2D(97, 92);
    layer.Update(0.0f);
    EXPECT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(a->GetCandidatesNumber(), 1);
    EXPECT_EQ(a->GetCandidate(0), 2);
    EXPECT_EQ(b->GetCandidatesNumber(), 0);
    EXPECT_EQ(a->firstCellColumn, 0);
    EXPECT_EQ(a->lastCellColumn, 1);
}

// Every pair whose swept rectangles overlap must be logged exactly once, in either order, and no
// other pair at all. The floor of 6 is the number of pairs among the four corner boxes.
TEST_F(LayerTest, ObjectsOnCellBordersPairEachPairOnce)
{
    CollisionLayer layer;
    // Four boxes around the corner (100, 100) of four cells, and one on the
    // border x = 200 that meets only the fourth.
    const Math::Point2D at[5] = {{92, 92}, {98, 92}, {92, 98}, {98, 98}, {105, 100}};
    const char* names[5] = {"1", "2", "3", "4", "5"};
    FakeDynamicObject* o[5];
    for (int i = 0; i < 5; ++i) {
        o[i] = Add(layer, names[i], at[i]);
        // Each box moves half a unit, so all five run tests.
        o[i]->oldPosition = Math::Point2D(at[i].x, at[i].y - 0.5f);
    }
    layer.Update(0.0f);
    int total = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) {
            QuillRect overlap;
            const bool touching = RectsOverlap(o[i]->sweptBoundingRectangle, o[j]->sweptBoundingRectangle);
            const int n = log.Count(std::string("rect ") + names[i] + " " + names[j]) +
                          log.Count(std::string("rect ") + names[j] + " " + names[i]);
            EXPECT_EQ(n, touching ? 1 : 0) << names[i] << "-" << names[j];
            total += n;
            (void)overlap;
        }
    EXPECT_EQ(total, int(log.entries.size()));
    EXPECT_GE(total, 6);
}

// x 5000 lies far past the 600-unit width, so both boxes clamp into column 5, and y 150 gives row
// 1; they still meet there.
TEST_F(LayerTest, ObjectsOutsideTheGridMeetInItsBorderCells)
{
    CollisionLayer layer;
    // Both far beyond the right edge of the 6 x 4 grid, in row 1.
    FakeDynamicObject* a = Add(layer, "A", Math::Point2D(5000, 150));
    FakeDynamicObject* b = Add(layer, "B", Math::Point2D(5005, 150));
    a->oldPosition = Math::Point2D(4990, 150);
    layer.Update(0.0f);
    EXPECT_EQ(a->firstCellColumn, 5);
    EXPECT_EQ(a->lastCellColumn, 5);
    EXPECT_EQ(a->firstCellRow, 1);
    EXPECT_TRUE(log.Has("rect A B"));
    (void)b;
}

// Five objects fill slots 1 to 5. Slots 3 and then 2 are freed, and the next adds reuse 3 first,
// then 2. Only the third new object takes a fresh slot, 6. The count of 6 includes slot 0.
TEST_F(LayerTest, FreedDynamicSlotsAreReusedOldestFirst)
{
    CollisionLayer layer;
    CollisionId ids[5] = {};
    for (int i = 0; i < 5; ++i)
        ids[i] = layer.AddObject(Make("x"), Math::Point2D(0, 0));
    layer.RemoveDynamicObject(3);
    layer.RemoveDynamicObject(2);
    EXPECT_EQ(layer.GetDynamicObject(3), nullptr);
    FakeDynamicObject* first = Make("first");
    FakeDynamicObject* second = Make("second");
    FakeDynamicObject* third = Make("third");
    EXPECT_EQ(layer.AddObject(first, Math::Point2D(0, 0)), ids[2]);
    EXPECT_EQ(layer.AddObject(second, Math::Point2D(0, 0)), ids[1]);
    EXPECT_EQ(layer.GetDynamicObjectCount(), 6);
    layer.AddObject(third, Math::Point2D(0, 0));
    EXPECT_EQ(third->index, 6);
    EXPECT_EQ(layer.GetDynamicObject(3), first);
    // Removing an empty slot or slot 0 does nothing.
    layer.RemoveDynamicObject(0);
    layer.RemoveDynamicObject(40);
    // Neither call added to the free list, which the two reuses had already emptied.
    EXPECT_EQ(layer.GetFreeDynamicObjectSlots().size(), 0u);
}

// For dynamic objects, 23 adds plus slot 0 make 24 within 25, and the 24th add, reaching 25, grows
// the array by 25 to 50. For static circles, 8 plus slot 0 fit in 10, and the 9th grows the array
// by 10 to 20, with a count of 10.
TEST_F(LayerTest, ArraysGrowInFixedSteps)
{
    CollisionLayer layer;
    for (int i = 0; i < 23; ++i)
        layer.AddObject(Make("x"), Math::Point2D(0, 0));
    EXPECT_EQ(layer.GetDynamicObjectCapacity(), 25);
    layer.AddObject(Make("x"), Math::Point2D(0, 0));
    EXPECT_EQ(layer.GetDynamicObjectCapacity(), 50);
    for (int i = 0; i < 8; ++i)
        layer.AddObject(Circle(50, 50, 5), Math::Point2D(0, 0));
    EXPECT_EQ(layer.GetStaticCircleCapacity(), 10);
    layer.AddObject(Circle(50, 50, 5), Math::Point2D(0, 0));
    EXPECT_EQ(layer.GetStaticCircleCapacity(), 20);
    EXPECT_EQ(layer.GetStaticCircleCount(), 10);
}

// The MainCollisionObject lives on the stack and is refused for each of these kinds, so the layer
// never holds it. A null object is refused too, and the dynamic count stays 1.
TEST_F(LayerTest, ObjectsOfNoKindAreNotStored)
{
    CollisionLayer layer;
    for (int kind : {1, 4, 5, 7, -1}) {
        MainCollisionObject o;
        o.kind = kind;
        EXPECT_EQ(layer.AddObject(&o, Math::Point2D(0, 0)), 0u) << kind;
    }
    EXPECT_EQ(layer.AddObject(nullptr, Math::Point2D(0, 0)), 0u);
    EXPECT_EQ(layer.GetDynamicObjectCount(), 1);

    // None of these index parts names a stored object in this layer, so every clone is refused
    // with 0.
    for (uint32_t q : {0u, 1u, 534u, 535u, 3535u, 6536u, 7534u, 7536u, 8534u, 8535u, 9535u, 9536u, 536u})
        EXPECT_EQ(layer.CloneObject(q, Math::Point2D(0, 0), nullptr), 0u) << q;
}

// Cloning dynamic slot 1 places the copy in slot 2. The id carries the source's z of 3, and the
// copy takes the given position and owner. The int only serves as a distinct pointer value to
// compare against.
TEST_F(LayerTest, ClonesTakeTheirOwnSlot)
{
    CollisionLayer layer;
    FakeDynamicObject* source = Add(layer, "src", Math::Point2D(10, 10));
    source->SetZCollision(3);
    int owner = 0;
    auto* w = reinterpret_cast<Quillworks::GameObject*>(&owner);
    const CollisionId id = layer.CloneObject(kDynamicObjectBase + 1, Math::Point2D(40, 50), w);
    EXPECT_EQ(id, EncodeCollisionId(kDynamicObjectBase + 2, 0, 3));
    DynamicObjectBase* copy = layer.GetDynamicObject(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->index, 2);
    EXPECT_EQ(copy->GetOwner(), w);
    EXPECT_EQ(copy->position.x, 40.0f);

    // A static circle clone also takes the next slot, 2, with its id set to match, but it does not
    // take the owner passed in.
    layer.AddObject(Circle(100, 100, 10), Math::Point2D(0, 0));
    const CollisionId circleCopy = layer.CloneObject(kStaticCircleBase + 1, Math::Point2D(0, 0), w);
    EXPECT_EQ(circleCopy, EncodeCollisionId(kStaticCircleBase + 2, 0, 0));
    EXPECT_EQ(layer.GetStaticCircle(2)->GetId(), 2u);
    EXPECT_EQ(layer.GetStaticCircle(2)->GetOwner(), nullptr);
}

TEST_F(LayerTest, EveryKindStopsAtTheEndOfItsIdRange)
{
    // One slot more of any kind would give an id of the next kind's range
    // (or, for dynamic objects, run into the z byte).
    struct Case {
        const char* what;
        int32_t lastSlot;
        int32_t kind;
        std::function<MainCollisionObject*()> make;
    };
    // Adds one object; a refused one stays with the caller and is freed here.
    auto addOne = [](CollisionLayer& layer, const Case& c) {
        MainCollisionObject* o = c.make();
        const CollisionId id = layer.AddObject(o, Math::Point2D(0, 0));
        if (id == 0) {
            // A refused object is deleted as its own concrete type.
            switch (c.kind) {
            case KIND_STATIC_CIRCLE: delete static_cast<StaticCollisionCircle*>(o); break;
            case KIND_STATIC_LINE_SEGMENT: delete static_cast<StaticCollisionLineSegment*>(o); break;
            case KIND_TILE_MAP: delete static_cast<TileMap*>(o); break;
            default: delete static_cast<FakeDynamicObject*>(o); break;
            }
        }
        return id;
    };
    const Case cases[] = {
        {"static circle", kMaxStaticCircleSlot, KIND_STATIC_CIRCLE, [] { return Circle(1, 1, 1); }},
        {"static segment", kMaxStaticLineSegmentSlot, KIND_STATIC_LINE_SEGMENT,
         [] { return Segment(1, 1, 2, 2); }},
        {"tile map", kMaxTileMapSlot, KIND_TILE_MAP, [] { return new TileMap(); }},
        {"dynamic object", kMaxDynamicObjectSlot, KIND_DYNAMIC_OBJECT,
         [this] { return new FakeDynamicObject(box); }},
    };
    // Each kind fills slots 1 up to its last slot in a one-cell grid. The test then checks that
    // the last id decodes back to that kind and slot with z 0, and that one more add is refused.
    for (const Case& c : cases) {
        CollisionLayer layer;
        layer.SetGrid(Math::Point2D(0, 0), 100, 100, 1, 1, 100);
        CollisionId last = 0;
        for (int32_t i = 1; i <= c.lastSlot; ++i) {
            last = addOne(layer, c);
            ASSERT_NE(last, 0u) << c.what << " " << i;
        }
        uint32_t indexPart = 0;
        uint8_t layerIndex = 0, z = 0;
        DecodeCollisionId(last, indexPart, layerIndex, z);
        const IndexPartTarget t = ResolveIndexPart(indexPart);
        EXPECT_EQ(t.kind, c.kind) << c.what;
        EXPECT_EQ(t.slot, c.lastSlot) << c.what;
        EXPECT_EQ(z, 0) << c.what;

        EXPECT_EQ(addOne(layer, c), 0u) << c.what;
    }
}

// The circle centered at (300, 300) with radius 250 spans x 50 to 550. Cell (3, 3), covering 300
// to 400 on both axes, lies wholly inside: its farthest corner is about 141 from the center, so
// the rim misses it. Cells (5, 3), (0, 3) and (3, 5) hold the rim at x 550, x 50 and y 550.
TEST_F(LayerTest, StaticCirclesAreListedAlongTheirRim)
{
    CollisionLayer layer;
    layer.SetGrid(Math::Point2D(0, 0), 1000, 1000, 10, 10, 100);
    layer.AddObject(Circle(300, 300, 250), Math::Point2D(0, 0));
    const CollisionGrid& g = layer.GetGrid();
    EXPECT_FALSE(Listed(g.Cell(3, 3).staticCircles, 1));
    EXPECT_TRUE(Listed(g.Cell(5, 3).staticCircles, 1));
    EXPECT_TRUE(Listed(g.Cell(0, 3).staticCircles, 1));
    EXPECT_TRUE(Listed(g.Cell(3, 5).staticCircles, 1));

    // An object moving inside cell (3, 3) is not offered the circle.
    FakeDynamicObject* o = Add(layer, "in", Math::Point2D(340, 340), 1);
    o->oldPosition = Math::Point2D(330, 330);
    layer.Update(0.0f);
    EXPECT_EQ(log.Count("circle in 1"), 0);
}

// Each case gives the exact cells a segment is listed in, and the total must match, so no extra
// cell is allowed. A point on a border such as y = 100 falls in the higher cell, and the segment's
// direction does not matter. The diagonal from (10, 10) to (290, 190) has y of about 68 at x =
// 100, crosses y = 100 at x = 150 and has y of about 132 at x = 200. That gives cells (0, 0), (1,
// 0), (1, 1) and (2, 1).
TEST_F(LayerTest, StaticSegmentsAreListedInTheCellsTheyTouch)
{
    struct Case {
        float ax, ay, bx, by;
        std::vector<std::pair<int, int>> cells;
    };
    const Case cases[] = {
        {0, 100, 100, 100, {{0, 1}, {1, 1}}},
        {50, 50, 250, 50, {{0, 0}, {1, 0}, {2, 0}}},
        {250, 50, 50, 50, {{0, 0}, {1, 0}, {2, 0}}},
        {10, 10, 290, 190, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
    };
    for (const Case& c : cases) {
        CollisionLayer layer;
        layer.AddObject(Segment(c.ax, c.ay, c.bx, c.by), Math::Point2D(0, 0));
        const CollisionGrid& g = layer.GetGrid();
        int listed = 0;
        for (int col = 0; col < g.GetColumns(); ++col)
            for (int row = 0; row < g.GetRows(); ++row)
                listed += Listed(g.Cell(col, row).staticLineSegments, 1);
        EXPECT_EQ(listed, int(c.cells.size())) << c.ax << "," << c.ay;
        for (const auto& cell : c.cells)
            EXPECT_TRUE(Listed(g.Cell(cell.first, cell.second).staticLineSegments, 1))
                << cell.first << "," << cell.second;
    }
}

// The shapes are segment 1 along y = 50, plus circle 1 (radius 30) and circle 2 (radius 20, z 9),
// both centered at (150, 60). geo may not collide with z 9, while second may. rect, of collision
// type 0, is moving yet runs no static test. resting neither moves nor updates on idle. idle is at
// rest but updates on idle, and its entry carries an idle prefix.
TEST_F(LayerTest, EachStaticShapeIsTestedOncePerObject)
{
    CollisionLayer layer;
    layer.AddObject(Segment(50, 50, 250, 50), Math::Point2D(0, 0));
    layer.AddObject(Circle(150, 60, 30), Math::Point2D(0, 0));
    StaticCollisionCircle* hidden = Circle(150, 60, 20);
    hidden->SetZCollision(9);
    layer.AddObject(hidden, Math::Point2D(0, 0));

    FakeDynamicObject* geo = Add(layer, "geo", Math::Point2D(95, 45), 1);
    geo->oldPosition = Math::Point2D(85, 45);
    geo->SetCanCollid(9, false);
    FakeDynamicObject* second = Add(layer, "second", Math::Point2D(120, 45), 1);
    second->oldPosition = Math::Point2D(119, 45);
    FakeDynamicObject* rect = Add(layer, "rect", Math::Point2D(98, 48), 0);
    rect->oldPosition = Math::Point2D(80, 48);
    FakeDynamicObject* idle = Add(layer, "idle", Math::Point2D(196, 48), 1);
    idle->SetUpdateOnIdle(true);
    FakeDynamicObject* resting = Add(layer, "resting", Math::Point2D(60, 48), 1);
    (void)resting;

    layer.Update(0.0f);
    // The segment is listed in both cells the object spans: tested once.
    EXPECT_EQ(log.Count("segment geo 1"), 1);
    EXPECT_EQ(log.Count("circle geo 1"), 1);
    EXPECT_EQ(log.Count("circle geo 2"), 0); // z level it may not collide with
    EXPECT_EQ(log.Count("segment second 1"), 1);
    EXPECT_EQ(log.Count("circle second 1"), 1);
    EXPECT_EQ(log.Count("circle second 2"), 1);
    EXPECT_EQ(log.Count("idle segment idle 1"), 1);
    for (const std::string& e : log.entries) {
        EXPECT_EQ(e.find(" rect "), std::string::npos) << e;
        EXPECT_EQ(e.find(" resting "), std::string::npos) << e;
    }
    // The flags tell what the last walking object has tested.
    EXPECT_TRUE(layer.GetStaticLineSegment(1)->testedThisFrame);
}

// Frame 3 is absent from the collision data, so A takes no part even though it moves and overlaps
// B.
TEST_F(LayerTest, ObjectWithoutAFrameTakesNoPart)
{
    CollisionLayer layer;
    FakeDynamicObject* a = Add(layer, "A", Math::Point2D(20, 20));
    FakeDynamicObject* b = Add(layer, "B", Math::Point2D(25, 20));
    a->oldPosition = Math::Point2D(10, 20);
    // The sprite shows a frame its collision data does not have.
    a->SetCurrentCollisionFrame(0, 3, false, false);
    layer.Update(0.0f);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(a->oldPosition.x, 10.0f); // no post-update either
    (void)b;
}

// Circle 2 is removed, then both static arrays after one Update. This leaves a circle count of 1,
// no array, and a following Update that logs nothing. Deleting the layer at the end must also cope
// with the removed arrays.
TEST_F(LayerTest, RemovingStaticShapesLeavesALayerThatCanBeWalkedAndDeleted)
{
    CollisionLayer* layer = new CollisionLayer();
    layer->AddObject(Circle(50, 50, 20), Math::Point2D(0, 0));
    layer->AddObject(Circle(150, 50, 20), Math::Point2D(0, 0));
    layer->AddObject(Segment(0, 10, 300, 10), Math::Point2D(0, 0));
    layer->RemoveStaticCircle(2);
    FakeDynamicObject* o = Add(*layer, "o", Math::Point2D(45, 5), 1);
    o->oldPosition = Math::Point2D(40, 5);
    layer->Update(0.0f);
    layer->RemoveStaticCircles();
    layer->RemoveStaticLineSegments();
    EXPECT_EQ(layer->GetStaticCircleArray(), nullptr);
    EXPECT_EQ(layer->GetStaticCircleCount(), 1);
    log.entries.clear();
    o->oldPosition = Math::Point2D(40, 5);
    layer->Update(0.0f);
    EXPECT_TRUE(log.entries.empty());

    // New shapes after the removal are found under their own slots only.
    layer->AddObject(Circle(450, 350, 20), Math::Point2D(0, 0));
    EXPECT_EQ(layer->GetStaticCircle(1)->GetCircle()->center.x, 450.0f);
    o->oldPosition = Math::Point2D(40, 5);
    layer->Update(0.0f);
    // The new circle 1 sits near (450, 350), far from the object at (45, 5). No entry appears,
    // which shows the cells near (50, 50) no longer list slot 1.
    EXPECT_EQ(log.Count("circle o 1"), 0);
    delete layer;
}

// The grid starts at (-100, -100) with 7 rows and 9 columns. Slot 2 (object b) is freed before one
// Update and the write. The read layer must keep it free, consume the whole file and carry the
// same id. Both layers then move slots 1, 3 and 4 the same way and must log the same entries, in
// the same order, with the same rectangle result ids. The last check ensures slot 1 had results,
// so the comparison is not empty.
TEST_F(LayerTest, SaveThenLoadGivesTheSameResultsNextFrame)
{
    CollisionLayer layer;
    layer.SetGrid(Math::Point2D(-100, -100), 800, 600, 7, 9, 100);
    layer.AddObject(Circle(50, 50, 20), Math::Point2D(0, 0));
    layer.AddObject(Segment(0, 10, 300, 10), Math::Point2D(0, 0));
    FakeDynamicObject* objs[4];
    const float xs[4] = {0, 6, 8, 300};
    for (int i = 0; i < 4; ++i) {
        objs[i] = Add(layer, std::string(1, char('a' + i)), Math::Point2D(xs[i], 0), i == 2 ? 1 : 0);
        objs[i]->oldPosition = Math::Point2D(xs[i] - 2, 0);
    }
    layer.RemoveDynamicObject(2);
    layer.Update(0.0f);

    Core::MemoryFile file;
    layer.Write(file);
    CollisionLayer loaded{CollisionLayer::ForReading()};
    ASSERT_TRUE(loaded.Read(file));
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded.GetDynamicObject(2), nullptr);
    ASSERT_EQ(loaded.GetFreeDynamicObjectSlots().size(), 1u);
    EXPECT_EQ(loaded.GetId(), layer.GetId());

    // Move the same objects the same way in both layers.
    for (int slot : {1, 3, 4}) {
        // xs[slot - 1] is the starting x, since slot k holds the object made in round k - 1.
        layer.GetDynamicObject(slot)->SetPosition(Math::Point2D(xs[slot - 1] + 3, 1));
        loaded.GetDynamicObject(slot)->SetPosition(Math::Point2D(xs[slot - 1] + 3, 1));
    }
    log.entries.clear();
    layer.Update(0.0f);
    const std::vector<std::string> originalLog = log.entries;
    log.entries.clear();
    loaded.Update(0.0f);
    EXPECT_EQ(log.entries, originalLog);
    for (int slot : {1, 3, 4}) {
        const CollisionResults& a = layer.GetDynamicObject(slot)->results;
        const CollisionResults& b = loaded.GetDynamicObject(slot)->results;
        ASSERT_EQ(a.currentBRECT_CNumber, b.currentBRECT_CNumber) << slot;
        for (int k = 0; k < a.currentBRECT_CNumber; ++k)
            EXPECT_EQ(a.rectangleResults[size_t(k)].id, b.rectangleResults[size_t(k)].id);
    }
    EXPECT_GT(layer.GetDynamicObject(1)->results.currentBRECT_CNumber, 0);

    // The freed slot is the next one taken.
    FakeDynamicObject* later = Make("later");
    loaded.AddObject(later, Math::Point2D(0, 0));
    EXPECT_EQ(later->index, 2);
}

// A layer with slot 1 freed and slot 2 in use is written, and copies then have single 4-byte
// fields overwritten. Going by the case names, offset 0 holds the free count, offset 4 the free
// slot, offset 24 the dynamic count and offset 28 the kind of the first dynamic record.
TEST_F(LayerTest, ReadRejectsDamagedLayers)
{
    CollisionLayer layer;
    layer.AddObject(Make("a"), Math::Point2D(0, 0));
    layer.AddObject(Make("b"), Math::Point2D(0, 0));
    layer.RemoveDynamicObject(1);
    Core::MemoryFile good;
    layer.Write(good);
    const size_t size = good.GetBuffer().GetSize();
    const unsigned char* bytes = good.GetBuffer().GetData();

    // The written form begins with the free dynamic slots: 1 entry, slot 1.
    auto patched = [&](size_t offset, uint32_t value) {
        std::vector<unsigned char> copy(bytes, bytes + size);
        std::memcpy(copy.data() + offset, &value, 4);
        return copy;
    };
    struct Case {
        const char* what;
        std::vector<unsigned char> data;
    };
    const Case cases[] = {
        {"free slot beyond the count", patched(4, 7)},
        {"free slot 0", patched(4, 0)},
        {"count at capacity", patched(24, 25)},
        {"count beyond the id range", patched(24, 60000)},
        {"dynamic record of another kind", patched(28, 3)},
        {"cut short", std::vector<unsigned char>(bytes, bytes + size - 10)},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file(c.data.data(), c.data.size());
        CollisionLayer target{CollisionLayer::ForReading()};
        EXPECT_FALSE(target.Read(file)) << c.what;
    }

    // With the read factory removed, the unchanged file must be refused; SetUp registers the
    // factory again for the next test.
    DynamicObjectBase::SetReadFactory(nullptr);
    Core::MemoryFile file(bytes, size);
    CollisionLayer target{CollisionLayer::ForReading()};
    EXPECT_FALSE(target.Read(file));
}
