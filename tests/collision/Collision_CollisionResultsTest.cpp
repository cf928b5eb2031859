/*
 * Checks the collision result records and the CollisionResults container: their starting slot
 * counts, how lists grow by a fixed step once a used count reaches its slot count, and the byte
 * size of each record when written. It also checks that Read restores fields, clears owner
 * pointers and refuses counts that would break the lists. Clear is expected to reset every slot
 * written since the previous Clear, whichever way the slot was reached.
 */
#include <gtest/gtest.h>

#include "collision/Collision_CollisionResults.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;

namespace {

// Writes one record into an empty MemoryFile and returns the buffer size, so each byte count below
// is the record's whole file form.
template <class T>
size_t SavedSize(const T& record)
{
    Core::MemoryFile file;
    record.Write(file);
    return file.GetBuffer().GetSize();
}

// Returns a non-null owner pointer that points at a static int, not a game object; the tests only
// compare it, to see whether Write and Read carry the owner.
Quillworks::GameObject* FakeOwner()
{
    static int anything;
    return reinterpret_cast<Quillworks::GameObject*>(&anything);
}

} // namespace

TEST(ResultRecords, Defaults)
{
    CIR_C c;
    EXPECT_EQ(c.numberOfIntersectedPoints, 0u);
    EXPECT_EQ(c.userId, 0u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.myCircleUserId[k], 192038273);
        EXPECT_EQ(c.myLineSegmentUserId[k], 192038273);
    }
    // A fresh tile-map record starts with 20 slots in each entry list, and a geometry record
    // starts with 5 in each shape list.
    TMAP_C t;
    EXPECT_EQ(t.newEntries.size(), 20u);
    EXPECT_EQ(t.staticEntries.size(), 20u);
    DGEO_C g;
    EXPECT_EQ(g.lineSegments.size(), 5u);
    EXPECT_EQ(g.circles.size(), 5u);
}

TEST(ResultRecords, ListsGrowWhenTheCountReachesTheBuffer)
{
    DGEO_C g;
    // Four calls leave the count at 4, below the 5 slots. The fifth makes the count equal the
    // buffer, which grows both the buffer and the vector from 5 to 10.
    for (int i = 0; i < 4; ++i)
        g.NextLNS_C();
    EXPECT_EQ(g.buffer_LineSegments, 5);
    EXPECT_EQ(g.lineSegments.size(), 5u);
    g.NextLNS_C();
    EXPECT_EQ(g.buffer_LineSegments, 10);
    EXPECT_EQ(g.lineSegments.size(), 10u);

    TMAP_C t;
    TMAP_DATA e;
    // The twentieth add brings the count up to the 20-slot buffer and adds 5 slots, to 25, while
    // the entry itself lands at index 19.
    for (int i = 0; i < 20; ++i) {
        e.cellX = i;
        t.AddNewEntry(e);
    }
    EXPECT_EQ(t.newEntries[19].cellX, 19);
    EXPECT_EQ(t.newEntries.size(), 25u);
    EXPECT_EQ(t.currentNewIdsNumber, 20);
}

TEST(ResultRecords, SavedSizes)
{
    // Circle and segment contacts share a 124-byte form, and a TMAP_DATA adds 20 bytes to its
    // 17-byte base.
    EXPECT_EQ(SavedSize(CIR_C()), 124u);
    EXPECT_EQ(SavedSize(LNS_C()), 124u);
    EXPECT_EQ(SavedSize(BRECT_C()), 32u);
    EXPECT_EQ(SavedSize(TMAP_DATA_BASE()), 17u);
    EXPECT_EQ(SavedSize(TMAP_DATA()), 37u);
    DGEO_C g;
    g.NextLNS_C();
    g.NextLNS_C();
    g.NextCIR_C();
    // 412 is the three used records at 124 bytes each plus 40 bytes, well under the ten 124-byte
    // slots the two lists hold, so unused slots are not written.
    EXPECT_EQ(SavedSize(g), 412u);
}

TEST(ResultRecords, ReadRestoresFieldsAndDropsOwner)
{
    LNS_C l;
    l.id = 77;
    l.owner = FakeOwner();
    l.contactPoint[2] = Math::Point2D(3, 4);
    l.normal[1] = Math::Vector2D(0, 1);
    l.numberOfIntersectedPoints = 3;
    l.userId = 12;
    l.myCircleUserId[3] = -5;
    Core::MemoryFile file;
    l.Write(file);
    LNS_C back;
    // The owner is set before reading to show that Read clears it rather than leaving it as it
    // was.
    back.owner = FakeOwner();
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.owner, nullptr);
    EXPECT_EQ(back.id, 77u);
    EXPECT_EQ(back.contactPoint[2].y, 4.0f);
    EXPECT_EQ(back.normal[1].y, 1.0f);
    EXPECT_EQ(back.numberOfIntersectedPoints, 3u);
    EXPECT_EQ(back.userId, 12u);
    EXPECT_EQ(back.myCircleUserId[3], -5);

    // Reading appends the stored buffer to the slots already there.
    TMAP_C t;
    // Only the buffer field is raised, not the vector, so the stored slot count is 30 while the
    // writer holds 20 slots.
    t.buffer_StaticIds = 30;
    TMAP_DATA_BASE e;
    e.cellY = 8;
    t.AddStaticEntry(e);
    t.AddStaticEntry(e);
    Core::MemoryFile tf;
    t.Write(tf);
    TMAP_C fresh;
    ASSERT_TRUE(fresh.Read(tf));
    // The fresh record's 20 default slots plus the stored 30 make 50. The count of 2 and the entry
    // at index 1 come from the file.
    EXPECT_EQ(fresh.staticEntries.size(), 50u);
    EXPECT_EQ(fresh.currentStaticIdsNumber, 2);
    EXPECT_EQ(fresh.staticEntries[1].cellY, 8);
}

TEST(ResultRecords, ReadRejectsCountsThatBreakTheLists)
{
    struct Case {
        const char* what;
        int32_t delta, nNew, nStatic, bNew, bStatic;
    };
    // Each case writes a valid base record and then the five int32 tile-map fields in the order
    // delta, new count, static count, new buffer, static buffer. A count must be non-negative and
    // below its buffer, the step must be positive and the buffer bounded.
    const Case cases[] = {
        {"count equal to buffer", 5, 20, 0, 20, 20},
        {"negative count", 5, -1, 0, 20, 20},
        {"zero growth step", 0, 0, 0, 20, 20},
        {"huge buffer", 5, 0, 0, 1 << 30, 20},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        COLLISION_C().Write(file);
        file << c.delta << c.nNew << c.nStatic << c.bNew << c.bStatic;
        TMAP_C t;
        EXPECT_FALSE(t.Read(file)) << c.what;
    }
    Core::MemoryFile points;
    CIR_C c;
    // The user-id arrays are checked over four entries in these tests, and a stored point count of
    // 5 is refused on read.
    c.numberOfIntersectedPoints = 5;
    c.Write(points);
    EXPECT_FALSE(CIR_C().Read(points));
}

TEST(CollisionResults, FreshContainerAndGrowth)
{
    CollisionResults r;
    EXPECT_EQ(r.rectangleResults.size(), 5u);
    EXPECT_EQ(r.geometricResults.size(), 5u);
    EXPECT_EQ(r.staticCircleResults.size(), 5u);
    EXPECT_EQ(r.staticLineSegmentResults.size(), 5u);
    EXPECT_EQ(r.tileMapResults.size(), 20u);
    // HasAny stays false until some count moves.
    EXPECT_FALSE(r.HasAny());
    // Five calls reach the 5-slot buffer and grow it to 10. Clear then resets the count but keeps
    // the 10 slots.
    for (int i = 0; i < 5; ++i)
        r.NextBRECT_C();
    EXPECT_EQ(r.currentBRECT_CNumber, 5);
    EXPECT_EQ(r.buffer_BRECT_C, 10);
    EXPECT_EQ(r.rectangleResults.size(), 10u);
    EXPECT_TRUE(r.HasAny());
    r.Clear();
    EXPECT_EQ(r.currentBRECT_CNumber, 0);
    EXPECT_EQ(r.rectangleResults.size(), 10u);
}

TEST(CollisionResults, ClearResetsCountsAndUserIdSlots)
{
    CollisionResults r;
    // All five static circle records are dirtied, not only those under the count of 1, so Clear
    // must reset slots past the count too.
    for (CIR_C& c : r.staticCircleResults) {
        c.numberOfIntersectedPoints = 2;
        for (int k = 0; k < 4; ++k)
            c.myCircleUserId[k] = c.myLineSegmentUserId[k] = 1;
    }
    DGEO_C& g = r.geometricResults[0];
    g.circles[0].myCircleUserId[0] = 1;
    g.circles[0].myCircleUserId[1] = 1;
    g.circles[0].numberOfIntersectedPoints = 3;
    g.currentCirclesNumber = 2;
    r.tileMapResults[7].currentNewIdsNumber = 4;
    r.NextCIR_C();
    r.Clear();
    EXPECT_EQ(r.currentCIR_CNumber, 0);
    for (const CIR_C& c : r.staticCircleResults) {
        EXPECT_EQ(c.numberOfIntersectedPoints, 0u);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.myCircleUserId[k], NO_USER_ID);
            EXPECT_EQ(c.myLineSegmentUserId[k], NO_USER_ID);
        }
    }
    // Nested records only get entry 0 of each user-id array back.
    EXPECT_EQ(g.circles[0].myCircleUserId[0], NO_USER_ID);
    EXPECT_EQ(g.circles[0].myCircleUserId[1], 1);
    // The nested record's point count is left as it was; only the DGEO_C's own circle count
    // returns to 0.
    EXPECT_EQ(g.circles[0].numberOfIntersectedPoints, 3u);
    EXPECT_EQ(g.currentCirclesNumber, 0);
    EXPECT_EQ(r.tileMapResults[7].currentNewIdsNumber, 0);
}

TEST(CollisionResults, FileForm)
{
    CollisionResults r;
    // The owner is set on a rectangle that is written, to show that the file form does not carry
    // it.
    r.rectangleResults[0].id = 5;
    r.rectangleResults[0].owner = FakeOwner();
    r.NextBRECT_C();
    r.rectangleResults[1].id = 6;
    r.NextBRECT_C();
    Core::MemoryFile file;
    r.Write(file);
    // 112 is the two rectangles at 32 bytes each plus 48 bytes: a slot count and a used count for
    // each of five lists and two more 32-bit values.
    EXPECT_EQ(file.GetBuffer().GetSize(), 112u);

    CollisionResults back;
    // Ten calls leave the reader with 15 circle slots and a count of 10. Read replaces both with
    // the stored 5 and 0, where TMAP_C appends.
    for (int i = 0; i < 10; ++i)
        back.NextCIR_C();
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.currentBRECT_CNumber, 2);
    EXPECT_EQ(back.rectangleResults[1].id, 6u);
    EXPECT_EQ(back.rectangleResults[0].owner, nullptr);
    EXPECT_EQ(back.currentCIR_CNumber, 0);
    EXPECT_EQ(back.staticCircleResults.size(), 5u);

    // A stored buffer of 15 gives exactly 15 slots.
    Core::MemoryFile f15;
    CollisionResults src;
    // The buffer field and the vector are raised together so that the written slot count matches
    // the slots present.
    src.buffer_CIR_C = 15;
    src.staticCircleResults.resize(15);
    src.Write(f15);
    ASSERT_TRUE(back.Read(f15));
    EXPECT_EQ(back.staticCircleResults.size(), 15u);

    // Copies carry the counts.
    CollisionResults a;
    for (int i = 0; i < 3; ++i) a.NextCIR_C();
    a.NextLNS_C();
    const CollisionResults copy(a);
    EXPECT_EQ(copy.currentCIR_CNumber, 3);
    EXPECT_EQ(copy.currentLNS_CNumber, 1);
}

TEST(CollisionResults, ReadRejectsHostileCounts)
{
    struct Case {
        const char* what;
        uint32_t buffer, count;
    };
    // Each file holds only the first list's slot count and used count. The count must be below the
    // slot count, and the slot count above zero and bounded.
    const Case cases[] = {
        {"count equal to buffer", 5, 5},
        {"count above buffer", 5, 9},
        {"empty buffer", 0, 0},
        {"huge buffer", 0x7fffffff, 0},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file;
        file << c.buffer << c.count;
        CollisionResults r;
        EXPECT_FALSE(r.Read(file)) << c.what;
    }
    // A zero growth step would let a full list stay full.
    CollisionResults src;
    src.deltaBuffer = 0;
    Core::MemoryFile file;
    src.Write(file);
    CollisionResults r;
    EXPECT_FALSE(r.Read(file));
}

// Clear visits only slots written since the last Clear: every way of writing
// a record must still leave the whole container cleared.
TEST(CollisionResults, ClearReachesEveryWrittenSlot)
{
    // Marks a contact as used with two points and user id 7 in slot 0 of both arrays, the fields
    // that Clear must put back.
    auto dirty = [](ShapeContact_C& c) {
        c.numberOfIntersectedPoints = 2;
        c.myCircleUserId[0] = c.myLineSegmentUserId[0] = 7;
    };
    const struct {
        const char* name;
        void (*write)(CollisionResults&, void (*)(ShapeContact_C&));
    } cases[] = {
        {"index past the count", [](CollisionResults& r, void (*d)(ShapeContact_C&)) { d(r.staticCircleResults[3]); }},
        {"at", [](CollisionResults& r, void (*d)(ShapeContact_C&)) { d(r.staticLineSegmentResults.at(4)); }},
        {"back", [](CollisionResults& r, void (*d)(ShapeContact_C&)) { d(r.staticCircleResults.back()); }},
        {"iteration", [](CollisionResults& r, void (*d)(ShapeContact_C&)) {
             // Range-for reaches every slot of the vector, none of them under the used count.
             for (LNS_C& l : r.staticLineSegmentResults) d(l);
         }},
        {"nested record", [](CollisionResults& r, void (*d)(ShapeContact_C&)) {
             // Writes into nested slots past their lists' used counts.
             d(r.geometricResults[2].circles[4]);
             d(r.geometricResults[3].lineSegments[1]);
             // The nested count is set directly, not through NextCIR_C.
             r.geometricResults[4].currentCirclesNumber = 3;
         }},
        {"tile-map counts", [](CollisionResults& r, void (*)(ShapeContact_C&)) {
             // Tile-map counts are set directly on slots 15 and 19, near the end of the 20 slots.
             r.tileMapResults[15].currentStaticIdsNumber = 3;
             r.tileMapResults[19].currentNewIdsNumber = 2;
         }},
        {"grown list", [](CollisionResults& r, void (*d)(ShapeContact_C&)) {
             // Seven calls pass the 5-slot buffer and grow the list to 10, so index 8 lies in the
             // grown part, above the count of 7.
             for (int i = 0; i < 7; ++i)
                 r.NextCIR_C();
             d(r.staticCircleResults[8]);
         }},
        {"loaded records", [](CollisionResults& r, void (*d)(ShapeContact_C&)) {
             // The dirty records are saved and then loaded into r, so Clear must also reach
             // records that arrived through Read.
             CollisionResults saved;
             d(saved.staticCircleResults[0]);
             saved.NextCIR_C();
             d(saved.geometricResults[0].circles[0]);
             saved.geometricResults[0].NextCIR_C();
             saved.NextDGEO_C();
             Core::MemoryFile file;
             saved.Write(file);
             ASSERT_TRUE(r.Read(file));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CollisionResults r;
        // Clearing the fresh container first means even the first write follows a Clear.
        r.Clear();
        c.write(r, dirty);
        r.Clear();
        // A second round on the same slots after a Clear is caught as well.
        c.write(r, dirty);
        r.Clear();
        auto expectCleared = [](const ShapeContact_C& s) {
            EXPECT_EQ(s.numberOfIntersectedPoints, 0u);
            EXPECT_EQ(s.myCircleUserId[0], NO_USER_ID);
            EXPECT_EQ(s.myLineSegmentUserId[0], NO_USER_ID);
        };
        // The checks read the lists only through const access.
        const CollisionResults& cleared = r;
        for (const CIR_C& s : cleared.staticCircleResults)
            expectCleared(s);
        for (const LNS_C& s : cleared.staticLineSegmentResults)
            expectCleared(s);
        for (const DGEO_C& g : cleared.geometricResults) {
            EXPECT_EQ(g.currentCirclesNumber, 0);
            EXPECT_EQ(g.currentLineSegmentsNumber, 0);
            for (const CIR_C& s : g.circles)
                EXPECT_EQ(s.myCircleUserId[0], NO_USER_ID);
            for (const LNS_C& s : g.lineSegments)
                EXPECT_EQ(s.myLineSegmentUserId[0], NO_USER_ID);
        }
        for (const TMAP_C& t : cleared.tileMapResults) {
            EXPECT_EQ(t.currentNewIdsNumber, 0);
            EXPECT_EQ(t.currentStaticIdsNumber, 0);
        }
        EXPECT_FALSE(r.HasAny());
    }
}
