/*
 * Drives TileMap collision checks against a FakeDynamicObject and checks the per-map records that
 * are appended to the object's results. The fixture loads a 5 by 5 grid of 10-unit cells whose
 * entries report id 7. It also gives the object a small box actor with one hot spot 5 units below
 * its position. Helpers place the object's rectangles or hot spot before TestDynamicObject runs,
 * and New and Static flatten the first record's new and static entries into column, row and side
 * triples for ExpectEntries, which compares them in order. Results accumulate across calls, so
 * each case clears them before testing again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "FakeDynamicObject.h"
#include "TileMapText.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_TileMap.h"

using namespace Collision2D;
using namespace CollisionTest;

namespace {

struct Entry {
    int x, y, side;
};

class TileMapCollisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Restarts the map index counter so index-based ids do not depend on maps made by earlier
        // tests; the tests read GetIndex rather than assuming a value.
        TileMap::ResetIndexCounter();
        ASSERT_TRUE(Load(map, FullMap(5, 5, 10, 7)));
        // Arguments run top, left, right, bottom, so the map's rectangle spans 0 to 50 on both
        // axes, the extent of 5 cells of 10; Update applies it, as the CentreAndPosition test also
        // relies on.
        map.SetBoundingRectangle(50, 0, 50, 0);
        map.Update(0.0f);
        actor = MakeBoxActor(QuillRect(1, 0, 1, 0));
        // The hot spot sits 5 below the position, so the HotSpot cases pair an object at (12, 20)
        // with a spot at (12, 15).
        actor->GetFrame(0, 0)->AddHotSpot(Math::Point2D(0, -5), false);
        object = new FakeDynamicObject(actor);
    }
    void TearDown() override
    {
        // The object holds the actor pointer, so it is deleted before the actor.
        delete object;
        DeleteActor(actor);
    }
    static bool Load(TileMap& m, const std::string& text)
    {
        // The temporary file exists only until ReadInformation returns.
        TempFile f(text);
        return m.ReadInformation(f.path);
    }
    // Sets what TestDynamicObject compares: the map sees the move from old to now, and p is the
    // position from which a reported contact position is derived.
    void Rectangles(const QuillRect& old, const QuillRect& now, const Math::Point2D& p)
    {
        object->oldBoundingRectangle = old;
        object->currentBoundingRectangle = now;
        object->position = p;
    }
    void HotSpot(const Math::Point2D& objectFrom, const Math::Point2D& objectTo,
                 const Math::Point2D& spotFrom, const Math::Point2D& spotTo)
    {
        // With rectangle checking off, the cases using this helper get entries from the hot spot's
        // path rather than from the object's rectangles.
        object->SetBoundingRectangleCheckingTileMap(false);
        object->oldPosition = objectFrom;
        object->position = objectTo;
        *object->oldHotSpots[0] = spotFrom;
        *object->currentHotSpots[0] = spotTo;
    }
    // Precondition: record i must exist; callers check currentTMAP_CNumber first where the count
    // is in doubt.
    const TMAP_C& Record(int i = 0) { return object->results.tileMapResults[size_t(i)]; }
    std::vector<Entry> New()
    {
        std::vector<Entry> v;
        // Only the first currentNewIdsNumber entries of the record are read.
        for (int i = 0; i < Record().currentNewIdsNumber; ++i) {
            const TMAP_DATA& e = Record().newEntries[size_t(i)];
            v.push_back({e.cellX, e.cellY, e.collisionSide});
        }
        return v;
    }
    std::vector<Entry> Static()
    {
        std::vector<Entry> v;
        for (int i = 0; i < Record().currentStaticIdsNumber; ++i) {
            const TMAP_DATA_BASE& e = Record().staticEntries[size_t(i)];
            v.push_back({e.cellX, e.cellY, e.collisionSide});
        }
        return v;
    }
    static void ExpectEntries(const std::vector<Entry>& got, const std::vector<Entry>& want)
    {
        // ASSERT here only leaves this helper, so the calling test keeps running after a size
        // mismatch.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, want[i].x) << i;
            EXPECT_EQ(got[i].y, want[i].y) << i;
            EXPECT_EQ(got[i].side, want[i].side) << i;
        }
    }

    TileMap map;
    CollisionActor* actor = nullptr;
    FakeDynamicObject* object = nullptr;
};

} // namespace

TEST_F(TileMapCollisionTest, RectangleMovingRight)
{
    // The right edge moves from 8 to 12 across x = 10 while the rectangle stays in rows 21 to 28,
    // so only cell (1, 2) is newly entered; the contact position is pulled back by the 2-unit
    // overshoot, 3 - 2 = 1.
    Rectangles(QuillRect(28, 2, 8, 21), QuillRect(28, 4, 12, 21), Math::Point2D(3, 25));
    map.TestDynamicObject(object, 4);
    ASSERT_EQ(object->results.currentTMAP_CNumber, 1);
    // The id is built from 8535 plus the map's index, together with the layer 4 passed to
    // TestDynamicObject.
    EXPECT_EQ(Record().id, EncodeCollisionId(8535 + uint32_t(map.GetIndex()), 4, 0));
    ExpectEntries(New(), {{1, 2, 1}});
    const TMAP_DATA& e = Record().newEntries[0];
    EXPECT_FLOAT_EQ(e.position.x, 1.0f);
    EXPECT_FLOAT_EQ(e.position.y, 25.0f);
    EXPECT_EQ(e.normal.x, -1.0f);
    EXPECT_EQ(e.id, 7);
    // Both cells the current rectangle covers, (0, 2) and (1, 2), also appear as static entries,
    // in this order and with these sides.
    ExpectEntries(Static(), {{0, 2, 3}, {1, 2, 3}, {0, 2, 2}, {0, 2, 6}, {1, 2, 6}});
}

TEST_F(TileMapCollisionTest, RectangleMotionCodes)
{
    struct Case {
        const char* what;
        QuillRect old, now;
        std::vector<Entry> newEntries;
        std::vector<Entry> staticEntries;
    };
    // At rest nothing is newly entered, so the touched sides of (0, 2) and (1, 2) all come back as
    // static; in the down case the bottom goes from 12 to 8, across y = 10, into row 0.
    const Case cases[] = {
        {"at rest", {28, 4, 12, 21}, {28, 4, 12, 21}, {},
         {{0, 2, 6}, {1, 2, 6}, {0, 2, 3}, {1, 2, 3}, {0, 2, 2}, {1, 2, 1}}},
        {"down", {18, 2, 8, 12}, {14, 2, 8, 8}, {{0, 0, 6}}, {{0, 1, 3}, {0, 0, 2}, {0, 1, 2}, {0, 0, 1}, {0, 1, 1}}},
        // right and up: the diagonal cell (2, 2) is not among the new entries
        {"right and up", {18, 2, 8, 12}, {24, 5, 21, 18}, {{2, 1, 1}, {0, 2, 3}},
         {{0, 1, 2}, {0, 2, 2}, {0, 1, 6}, {1, 1, 6}, {2, 1, 6}}},
        // left and up: side 3 entries lie in the new top row
        {"left and up", {18, 12, 18, 12}, {24, 5, 11, 18}, {{0, 1, 2}, {1, 2, 3}},
         {{1, 1, 1}, {1, 2, 1}, {0, 1, 6}, {1, 1, 6}}},
    };
    for (const Case& c : cases) {
        // Results accumulate across TestDynamicObject calls, so each case starts from a cleared
        // set.
        object->results.Clear();
        Rectangles(c.old, c.now, Math::Point2D(3, 15));
        map.TestDynamicObject(object, 0);
        SCOPED_TRACE(c.what);
        ExpectEntries(New(), c.newEntries);
        ExpectEntries(Static(), c.staticEntries);
    }
    // The side-6 position puts the bottom edge on the cell's top face.
    object->results.Clear();
    Rectangles(QuillRect(18, 2, 8, 12), QuillRect(14, 2, 8, 8), Math::Point2D(3, 11));
    map.TestDynamicObject(object, 0);
    // The bottom lies 3 below the position (8 - 11), so the position becomes 10 + 3 = 13, which
    // puts the bottom on y = 10.
    EXPECT_FLOAT_EQ(Record().newEntries[0].position.y, 10.0f - (8.0f - 11.0f));
}

TEST_F(TileMapCollisionTest, RectangleNearAndOutsideTheMap)
{
    // 3 units left of the map still truncates to column 0.
    Rectangles(QuillRect(8, -9, -3, 2), QuillRect(8, -9, -3, 2), Math::Point2D(0, 0));
    // The rectangle spans rows 2 to 8, which are all in row 0, so only cell (0, 0) is reported,
    // once per side.
    map.TestDynamicObject(object, 0);
    ExpectEntries(Static(), {{0, 0, 6}, {0, 0, 3}, {0, 0, 2}, {0, 0, 1}});

    object->results.Clear();
    Rectangles(QuillRect(1e6f, 3e5f, 4e5f, 9e5f), QuillRect(-9e5f, -4e5f, 4e5f, -1e6f), Math::Point2D(0, 0));
    map.TestDynamicObject(object, 0); // far outside: no entries, and no endless walk
    EXPECT_EQ(object->results.currentTMAP_CNumber, 0);
}

TEST_F(TileMapCollisionTest, UnusedCellsAndSeveralMaps)
{
    TileMap sparse;
    // The sparse map uses only cell (4, 4), so the rectangle over cells (0, 2) and (1, 2) finds no
    // used cell and adds no record.
    ASSERT_TRUE(Load(sparse, MapText(5, 5, 10, {{{"1"}, {"0"}, {"3"}}}, {{4, 4, 0}})));
    Rectangles(QuillRect(28, 2, 8, 21), QuillRect(28, 4, 12, 21), Math::Point2D(3, 25));
    sparse.TestDynamicObject(object, 0);
    EXPECT_EQ(object->results.currentTMAP_CNumber, 0);
    // Each map that finds contacts appends its own record, so the fixture map and the second map
    // give records 0 and 1.
    map.TestDynamicObject(object, 0);
    TileMap second;
    ASSERT_TRUE(Load(second, FullMap(5, 5, 10, 9)));
    second.TestDynamicObject(object, 0);
    ASSERT_EQ(object->results.currentTMAP_CNumber, 2);
    EXPECT_EQ(Record(0).newEntries[0].id, 7);
    EXPECT_EQ(object->results.tileMapResults[1].newEntries[0].id, 9);
    // The low 16 bits of the record id carry 8535 plus the second map's index.
    EXPECT_EQ(object->results.tileMapResults[1].id & 0xFFFF, 8535u + uint32_t(second.GetIndex()));
}

TEST_F(TileMapCollisionTest, HotSpotSteps)
{
    struct Case {
        const char* what;
        Math::Point2D objectFrom, objectTo, spotFrom, spotTo;
        std::vector<Entry> newEntries;
        std::vector<Math::Point2D> positions;
        std::vector<Entry> staticEntries;
    };
    // In "one boundary" the spot crosses x = 20 into column 2, and the entry holds the object's
    // position with the spot on that face, (20, 20). In "right face first" the spot meets x = 20
    // at y = 19, still in row 1, and then y = 20 at x = 21. That gives (2, 1) and then (2, 2), at
    // positions (20, 24) and (21, 25).
    const Case cases[] = {
        {"inside one cell", {12, 20}, {15, 20}, {12, 15}, {15, 15}, {}, {}, {{1, 1, 0}}},
        {"one boundary", {18, 20}, {21, 20}, {18, 15}, {21, 15}, {{2, 1, 1}}, {{20, 20}}, {}},
        {"through the corner", {18, 23}, {22, 27}, {18, 18}, {22, 22}, {{2, 2, 4}}, {{20, 25}}, {}},
        {"right face first", {18, 22}, {22, 26}, {18, 17}, {22, 21}, {{2, 1, 1}, {2, 2, 3}},
         {{20, 24}, {21, 25}}, {}},
        {"outside the map counts as the border", {68, 20}, {72, 20}, {68, 15}, {72, 15}, {}, {}, {{4, 1, 0}}},
        {"right and up, bottom face first", {18, 24}, {22, 28}, {18, 19}, {22, 23}, {{1, 2, 3}, {2, 2, 1}},
         {{19, 25}, {20, 26}}, {}},
        {"left and up through the corner", {22, 23}, {18, 27}, {22, 18}, {18, 22}, {{1, 2, 5}}, {{20, 25}}, {}},
        {"left and up, right face first", {22, 22}, {18, 26}, {22, 17}, {18, 21}, {{1, 1, 2}, {1, 2, 3}},
         {{20, 24}, {19, 25}}, {}},
        {"right and down through the corner", {18, 27}, {22, 23}, {18, 22}, {22, 18}, {{2, 1, 7}}, {{20, 25}}, {}},
        {"right and down, left face first", {18, 28}, {22, 24}, {18, 23}, {22, 19}, {{2, 2, 1}, {2, 1, 6}},
         {{20, 26}, {21, 25}}, {}},
        {"left and down through the corner", {22, 27}, {18, 23}, {22, 22}, {18, 18}, {{1, 1, 8}}, {{20, 25}}, {}},
        {"left and down, right face first", {22, 28}, {18, 24}, {22, 23}, {18, 19}, {{1, 2, 2}, {1, 1, 6}},
         {{20, 26}, {19, 25}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object->results.Clear();
        HotSpot(c.objectFrom, c.objectTo, c.spotFrom, c.spotTo);
        // The orientation changes from 12 to 40, and every new entry is expected to carry the old
        // value 12 as its zAngle.
        object->oldOrientation = 12.0f;
        object->orientation = 40.0f;
        map.TestDynamicObject(object, 0);
        ExpectEntries(New(), c.newEntries);
        // Bounded by both counts, so a wrong count fails in ExpectEntries without reading past the
        // reported entries.
        for (size_t i = 0; i < c.positions.size() && i < size_t(Record().currentNewIdsNumber); ++i) {
            EXPECT_FLOAT_EQ(Record().newEntries[i].position.x, c.positions[i].x);
            EXPECT_FLOAT_EQ(Record().newEntries[i].position.y, c.positions[i].y);
            EXPECT_EQ(Record().newEntries[i].zAngle, 12.0f);
        }
        ExpectEntries(Static(), c.staticEntries);
    }
}

TEST_F(TileMapCollisionTest, HotSpotStaticEntryNamesItsHotSpot)
{
    // The spot stays inside cell (1, 1), so the only entry is static and names hot spot 0.
    HotSpot(Math::Point2D(12, 20), Math::Point2D(15, 20), Math::Point2D(12, 15), Math::Point2D(15, 15));
    map.TestDynamicObject(object, 0);
    ASSERT_EQ(Record().currentStaticIdsNumber, 1);
    EXPECT_EQ(Record().staticEntries[0].hotSpotIndex, 0);
    EXPECT_EQ(Record().staticEntries[0].id, 7);
    bool hit = false;
    // Indices 1 and -1 both lie outside the frame's hot spots, and neither call sets hit.
    map.AddStaticHotSpotEntry(object, 1, hit); // the frame has one hot spot
    map.AddStaticHotSpotEntry(object, -1, hit);
    EXPECT_FALSE(hit);
}

TEST_F(TileMapCollisionTest, DiagonalStepWithoutSidewaysMotionStaysFinite)
{
    // The object only turned: the hot spot crossed a corner while the
    // position stayed put in x (and in y).
    for (const Math::Point2D& to : {Math::Point2D(18, 20), Math::Point2D(20, 18)}) {
        object->results.Clear();
        // The spot goes from (18, 18) to (22, 22), through the corner at (20, 20), while the
        // object moves along one axis only.
        HotSpot(Math::Point2D(18, 18), to, Math::Point2D(18, 18), Math::Point2D(22, 22));
        map.TestDynamicObject(object, 0);
        // Each reported contact position must be finite even though the object does not move on
        // one axis.
        ASSERT_GT(Record().currentNewIdsNumber, 0);
        for (int i = 0; i < Record().currentNewIdsNumber; ++i) {
            EXPECT_TRUE(std::isfinite(Record().newEntries[size_t(i)].position.x));
            EXPECT_TRUE(std::isfinite(Record().newEntries[size_t(i)].position.y));
        }
    }
}

TEST_F(TileMapCollisionTest, CellQueries)
{
    struct Case {
        Math::Point2D p;
        int direction;
        uint8_t id;
    };
    TileMap map2;
    ASSERT_TRUE(Load(map2, MapText(5, 5, 10, {{{"1"}, {"0"}, {"3"}}, {{"1"}, {"0"}, {"4"}}},
                                   {{2, 1, 1}, {1, 2, 0}, {1, 4, 0}})));
    // Point (15, 15) is in cell (1, 1). Right reaches (2, 1) with id 4, and up reaches (1, 2) with
    // id 3. Direction 0 is the unused cell itself, and up from (15, 45) leaves the 5-row map.
    const Case cases[] = {
        {{15, 15}, CELL_RIGHT, 4}, {{15, 15}, CELL_UP, 3}, {{15, 15}, 0, NO_TILE_ID},
        {{15, 15}, CELL_DOWN, NO_TILE_ID}, {{15, 45}, CELL_UP, NO_TILE_ID}, {{25, 25}, CELL_DOWN_LEFT, NO_TILE_ID},
        {{25, 25}, CELL_DOWN, 4}, {{5, 35}, CELL_UP_RIGHT, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(map2.GetCollidedCellId(c.p, c.direction), c.id) << c.p.x << "," << c.p.y << " " << c.direction;

    std::vector<uint8_t> ids;
    object->currentBoundingRectangle = QuillRect(18, 2, 12, 12);
    map.GetCollidedCellsIDWithBoundingRectangle(object, CELL_UP_RIGHT, ids);
    EXPECT_EQ(ids.size(), 2u + 1u + 1u);
    // ids still holds four values here, so an empty result shows that an unknown direction clears
    // the vector and adds nothing.
    map.GetCollidedCellsIDWithBoundingRectangle(object, 42, ids);
    EXPECT_TRUE(ids.empty());

    *object->currentHotSpots[0] = Math::Point2D(15, 15);
    ids.clear();
    // The spot at (15, 15) is in cell (1, 1), and the cell to its right, (2, 1), has id 4.
    map2.GetCollidedCellsIDWithHotSpots(object, CELL_RIGHT, ids);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0], 4);
}

TEST_F(TileMapCollisionTest, SubSteppedRectangleReportsCellsBeyondItsExtent)
{
    object->oldPosition = Math::Point2D(0, 0);
    // The position moves from (0, 0) to (4, 0) while the right edge overshoots x = 10 by 2, so the
    // contact position is 4 - 2 = 2.
    Rectangles(QuillRect(28, 2, 8, 21), QuillRect(28, 6, 12, 21), Math::Point2D(4, 0));
    EXPECT_TRUE(map.TestWithSubSteps(object, 0.5f));
    ExpectEntries(New(), {{1, 2, 1}});
    EXPECT_FLOAT_EQ(Record().newEntries[0].position.x, 2.0f);
    ExpectEntries(Static(), {{0, 2, 3}, {1, 2, 3}, {0, 2, 6}, {1, 2, 6}, {0, 2, 2}});

    // A step that is not positive does nothing, and a tiny one still ends.
    object->results.Clear();
    // Steps of zero or below make TestWithSubSteps return false and record nothing.
    EXPECT_FALSE(map.TestWithSubSteps(object, 0.0f));
    EXPECT_FALSE(map.TestWithSubSteps(object, -1.0f));
    EXPECT_EQ(Record().currentNewIdsNumber, 0);
    map.TestWithSubSteps(object, 1e-9f);
}
