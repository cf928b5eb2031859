/*
 * Checks CollisionGrid on its own. It covers mapping world points to cells, the three slot lists
 * each cell keeps, how those lists grow and copy, the four edge segments of a cell, and the binary
 * form written to and read from a Core::MemoryFile. Where a test builds that form by hand, the
 * rewrite is compared byte for byte.
 */
#include <gtest/gtest.h>

#include "collision/Collision_CollisionGrid.h"
#include "core/Core_MemoryFile.h"

#include <cstring>

using namespace Collision2D;

namespace {

// Init takes the origin, width, height, then rows and columns, then the cell size. This grid is 4
// rows by 6 columns of 100-unit cells from (0, 0).
CollisionGrid DefaultGrid()
{
    CollisionGrid g;
    g.Init(Math::Point2D(0, 0), 640, 480, 4, 6, 100);
    return g;
}

} // namespace

// Coordinates are truncated to a cell and then clamped into the grid: 99.9 stays in column 0, -250
// clamps to 0, and 1e30 lands in the last column, 5. The outputs start at -7 so that an output
// left unwritten would fail.
TEST(CollisionGrid, WorldToCellTruncatesThenClamps)
{
    const CollisionGrid g = DefaultGrid();
    struct Case {
        float x, y;
        int32_t column, row;
    };
    const Case cases[] = {
        {100, 0, 1, 0}, {-50, -50, 0, 0}, {-250, 30, 0, 0}, {1000, 1000, 5, 3},
        {99.9f, 399.9f, 0, 3}, {1e30f, -1e30f, 5, 0},
    };
    for (const Case& c : cases) {
        int32_t column = -7, row = -7;
        g.WorldToCell(c.x, c.y, column, row);
        EXPECT_EQ(column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

// Arguments are column, row, slot. A second add of slot 4 to cell (1, 1) leaves one entry, and
// (-3, 99) clamps to cell (0, 3).
TEST(CollisionGrid, StaticListsAreClampedAndUnique)
{
    CollisionGrid g = DefaultGrid();
    g.AddStaticCircle(1, 1, 4);
    g.AddStaticCircle(1, 1, 4);
    EXPECT_EQ(g.Cell(1, 1).staticCircles.Count(), 1);
    g.AddStaticLineSegment(-3, 99, 2);
    EXPECT_EQ(g.Cell(0, 3).staticLineSegments.Count(), 1);
    EXPECT_EQ(g.Cell(0, 3).staticLineSegments[0], 2);
}

// Eleven entries need two steps of ten, so capacity is 20. Clearing sets the count to 0 but keeps
// that capacity, so the held reference stays valid. Init empties every list, static and dynamic.
TEST(CollisionGrid, ListsGrowByTenAndClearKeepsStorage)
{
    CollisionGrid g = DefaultGrid();
    for (int i = 1; i <= 11; ++i)
        g.AddDynamicObject(2, 2, i);
    const SlotList& list = g.Cell(2, 2).dynamicObjects;
    EXPECT_EQ(list.Capacity(), 20);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(list[i], i + 1);
    g.ClearDynamicObjects(2, 2);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 20);
    g.AddDynamicObject(2, 2, 42);
    EXPECT_EQ(list[0], 42);

    g.AddStaticCircle(0, 0, 1);
    g.Init(Math::Point2D(0, 0), 640, 480, 4, 6, 100);
    EXPECT_EQ(g.Cell(0, 0).staticCircles.Count(), 0);
    EXPECT_EQ(g.Cell(2, 2).dynamicObjects.Count(), 0);
}

TEST(CollisionGrid, FileFormRoundTrips)
{
    CollisionGrid g;
    g.Init(Math::Point2D(-5, 7), 300, 200, 3, 4, 100);
    g.AddStaticCircle(1, 2, 3);
    for (int i = 0; i < 12; ++i)
        g.AddStaticLineSegment(3, 0, i + 1);
    g.AddDynamicObject(0, 0, 9);

    Core::MemoryFile file;
    // The last term of the expected size is 4 bytes per stored entry: 1 circle, 12 segments and 1
    // dynamic slot. Per cell, 24 is 3 headers of 8 bytes and 64 is 4 edges of 4 floats.
    g.Write(file);
    // 28 bytes of settings, then per cell 3 list headers and 4 edges.
    EXPECT_EQ(file.GetBuffer().GetSize(), 28u + 12u * (24 + 64) + 4u * (1 + 12 + 1));

    CollisionGrid back;
    ASSERT_TRUE(back.Read(file));
    EXPECT_EQ(back.GetOrigin().x, -5.0f);
    EXPECT_EQ(back.GetOrigin().y, 7.0f);
    EXPECT_EQ(back.GetWidth(), 300);
    EXPECT_EQ(back.GetHeight(), 200);
    EXPECT_EQ(back.GetRows(), 3);
    EXPECT_EQ(back.GetColumns(), 4);
    EXPECT_EQ(back.GetCellSize(), 100.0f);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) {
            const GridCell& a = g.Cell(c, r);
            const GridCell& b = back.Cell(c, r);
            EXPECT_EQ(a.staticLineSegments.Capacity(), b.staticLineSegments.Capacity());
            ASSERT_EQ(a.staticLineSegments.Count(), b.staticLineSegments.Count());
            for (int k = 0; k < a.staticLineSegments.Count(); ++k)
                EXPECT_EQ(a.staticLineSegments[k], b.staticLineSegments[k]);
            EXPECT_EQ(a.staticCircles.Count(), b.staticCircles.Count());
            EXPECT_EQ(a.dynamicObjects.Count(), b.dynamicObjects.Count());
            EXPECT_EQ(g.Edges(c, r).rightEdge.A.x, back.Edges(c, r).rightEdge.A.x);
            EXPECT_EQ(g.Edges(c, r).rightEdge.B.y, back.Edges(c, r).rightEdge.B.y);
        }
    // The capacity of 20 for the 12 segments survives the round trip, not just the count.
    EXPECT_EQ(back.Cell(3, 0).staticLineSegments.Capacity(), 20);
}

TEST(CollisionGrid, ReadRejectsDamagedForms)
{
    // rows 0, a count above its capacity, and a file cut short
    Core::MemoryFile noRows;
    // The fields are origin x and y, width, height, rows, columns and cell size; rows is 0 here.
    noRows << 0.0f << 0.0f << 100u << 100u << 0u << 2u << 100.0f;
    CollisionGrid g;
    EXPECT_FALSE(g.Read(noRows));

    Core::MemoryFile overCount;
    overCount << 0.0f << 0.0f << 100u << 100u << 1u << 1u << 100.0f << 2u << 5u;
    EXPECT_FALSE(g.Read(overCount));

    CollisionGrid source = DefaultGrid();
    Core::MemoryFile full;
    source.Write(full);
    // This is three bytes short of a valid file.
    Core::MemoryFile cut(full.GetBuffer().GetData(), full.GetBuffer().GetSize() - 3);
    EXPECT_FALSE(g.Read(cut));
}

// Cell (1, 2) spans x 100 to 200 and y 200 to 300; its top edge lies at the larger y.
TEST(CollisionGrid, EdgesFollowTheCellUnlessAFileGaveOthers)
{
    const CollisionGrid g = DefaultGrid();
    const CellEdges e = g.Edges(1, 2);
    EXPECT_EQ(e.topEdge.A.y, 300.0f);
    EXPECT_EQ(e.leftEdge.A.x, 100.0f);
    EXPECT_EQ(e.rightEdge.A.x, 200.0f);
    EXPECT_EQ(e.rightEdge.B.y, 200.0f);
    EXPECT_EQ(e.bottomEdge.B.x, 100.0f);

    // One cell whose top edge is not on the cell's border.
    Core::MemoryFile odd;
    odd << 0.0f << 0.0f << 100u << 100u << 1u << 1u << 100.0f;
    for (int list = 0; list < 3; ++list)
        odd << 0u << 0u;
    const float edges[16] = {0, 50, 100, 50, 0, 0, 0, 100, 100, 100, 100, 0, 100, 0, 0, 0};
    for (float f : edges)
        odd << f;
    // Keeps the exact input bytes to compare the rewrite against.
    const Core::MemoryFile copy(odd.GetBuffer().GetData(), odd.GetBuffer().GetSize());
    CollisionGrid read;
    ASSERT_TRUE(read.Read(odd));
    EXPECT_EQ(read.Edges(0, 0).topEdge.A.y, 50.0f);
    EXPECT_EQ(read.Edges(0, 0).leftEdge.B.y, 100.0f);
    Core::MemoryFile again;
    read.Write(again);
    // Edges read from a file are written back unchanged, not rebuilt from the cell.
    ASSERT_EQ(again.GetBuffer().GetSize(), copy.GetBuffer().GetSize());
    EXPECT_EQ(std::memcmp(again.GetBuffer().GetData(), copy.GetBuffer().GetData(), copy.GetBuffer().GetSize()), 0);

    // A new size forgets the file's edges.
    read.Init(Math::Point2D(0, 0), 100, 100, 1, 1, 100);
    EXPECT_EQ(read.Edges(0, 0).topEdge.A.y, 100.0f);
}

// A copied list has its own storage. Clearing and refilling the source leaves the copy's 11
// entries and capacity of 20, and assigning an empty list drops both to 0.
TEST(CollisionGrid, CopiedListsAreIndependent)
{
    CollisionGrid g = DefaultGrid();
    for (int i = 1; i <= 11; ++i)
        g.AddStaticCircle(1, 1, i);
    SlotList copy = g.Cell(1, 1).staticCircles;
    g.ClearStaticCircles(1, 1);
    g.AddStaticCircle(1, 1, 99);
    ASSERT_EQ(copy.Count(), 11);
    EXPECT_EQ(copy.Capacity(), 20);
    EXPECT_EQ(copy[10], 11);
    EXPECT_EQ(g.Cell(1, 1).staticCircles[0], 99);
    SlotList empty;
    copy = empty;
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Capacity(), 0);
}
