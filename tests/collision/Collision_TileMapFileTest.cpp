/*
 * Checks that TileMap::ReadInformation parses the text map form built by MapText: grid size, cell
 * dimension, tiles with per-frame durations, images and collision ids, and the used-cell lines.
 * The cases cover both line endings, lenient number parsing, repeated or out-of-range cell lines,
 * and files that fail to load, where a failed read must keep whatever an earlier read loaded.
 */
#include <gtest/gtest.h>

#include "TileMapText.h"
#include "collision/Collision_TileMap.h"

using namespace Collision2D;
using namespace CollisionTest;

namespace {

std::string Example(const char* eol = "\n")
{
    // Four columns and three rows of 32 units. Tile 0 has two frames with ids 1 and 0, and tile 1
    // has one frame with id 2. Cells (0, 0) and (1, 0) use tile 0, while (3, 2) uses tile 1.
    return MapText(4, 3, 32, {{{"0.5", "0.25"}, {"7", "8"}, {"1", "0"}}, {{"1"}, {"9"}, {"2"}}},
                   {{0, 0, 0}, {1, 0, 0}, {3, 2, 1}}, eol);
}

} // namespace

TEST(TileMapFile, ReadsTheExample)
{
    for (const char* eol : {"\n", "\r\n"}) {
        TempFile f(Example(eol));
        TileMap map;
        ASSERT_TRUE(map.ReadInformation(f.path)) << (eol[0] == '\r' ? "CRLF" : "LF");
        EXPECT_EQ(map.GetNumberOfColumns(), 4);
        EXPECT_EQ(map.GetNumberOfRows(), 3);
        EXPECT_EQ(map.GetDimension(), 32);
        // Width and height are cell counts times dimension: 4 x 32 = 128 and 3 x 32 = 96.
        EXPECT_EQ(map.GetWidth(), 128);
        EXPECT_EQ(map.GetHeight(), 96);
        EXPECT_EQ(map.GetNumberOfTiles(), 2);
        Tile* t0 = map.GetTile(0);
        ASSERT_EQ(t0->GetNumberOfFrames(), 2);
        EXPECT_FLOAT_EQ(t0->durations[0], 0.5f);
        EXPECT_FLOAT_EQ(t0->durations[1], 0.25f);
        EXPECT_EQ(t0->imageIndices[1], 8);
        EXPECT_EQ(t0->collisionIds[0], 1);
        EXPECT_TRUE(t0->isActivated);
        EXPECT_EQ(map.GetTile(1)->CurrentImage(), 9);
        EXPECT_EQ(map.GetTile(1)->CurrentId(), 2);
        int used = 0;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                used += map.GetCellUsed(c, r);
        // Only the three listed cells count as used.
        EXPECT_EQ(used, 3);
        EXPECT_EQ(map.GetCell(1, 0)->myTileIndex, 0);
        EXPECT_EQ(map.GetCell(3, 2)->Id(), 2);
        EXPECT_EQ(map.GetCell(2, 2)->Id(), NO_TILE_ID);
    }
}

TEST(TileMapFile, ValueConversions)
{
    struct Case {
        const char* duration;
        const char* image;
        const char* id;
        float wantDuration;
        int32_t wantImage;
        uint8_t wantId;
    };
    // Text after a number is dropped, so "7x" gives 7. Ids wrap to one byte, so 257 gives 1 and -1
    // gives 255. Text with no number gives 0.
    const Case cases[] = {
        {"2.5e-1", "7", "1", 0.25f, 7, 1},
        {"0.25", "7x", "257", 0.25f, 7, 1},
        {"1", "-3", "-1", 1.0f, -3, 255},
        {"abc", "", "0", 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        TempFile f(MapText(1, 1, 8, {{{c.duration}, {c.image}, {c.id}}}, {{0, 0, 0}}));
        TileMap map;
        ASSERT_TRUE(map.ReadInformation(f.path)) << c.duration;
        const Tile* t = map.GetTile(0);
        EXPECT_FLOAT_EQ(t->durations[0], c.wantDuration);
        EXPECT_EQ(t->imageIndices[0], c.wantImage);
        EXPECT_EQ(t->collisionIds[0], c.wantId);
    }
}

TEST(TileMapFile, CellLinesAndEmptyMaps)
{
    // No used cells; and a cell listed twice takes its last line.
    TempFile none(MapText(2, 2, 8, {{{"1"}, {"0"}, {"3"}}}, {}));
    TileMap a;
    ASSERT_TRUE(a.ReadInformation(none.path));
    EXPECT_EQ(a.GetNumberOfTiles(), 1);
    EXPECT_FALSE(a.GetCellUsed(0, 0));

    TempFile twice(MapText(2, 2, 8, {{{"1"}, {"0"}, {"3"}}, {{"1"}, {"0"}, {"4"}}},
                           {{1, 1, 0}, {1, 1, 1}, {5, 0, 0}, {0, 0, 9}}));
    TileMap b;
    ASSERT_TRUE(b.ReadInformation(twice.path));
    // Cell (1, 1) is listed for tile 0 and then for tile 1, and it takes tile 1's id 4.
    EXPECT_EQ(b.GetCell(1, 1)->Id(), 4);
    // The line {0, 0, 9} names tile 9 in a two-tile map.
    EXPECT_FALSE(b.GetCellUsed(0, 0)); // a tile index the map does not have
}

TEST(TileMapFile, MissingOrBrokenFilesLeaveTheMapAlone)
{
    TileMap fresh;
    EXPECT_FALSE(fresh.ReadInformation("/tmp/no such tile map file"));
    EXPECT_EQ(fresh.GetNumberOfRows(), 0);
    EXPECT_EQ(fresh.GetNumberOfColumns(), 0);
    EXPECT_EQ(fresh.GetNumberOfTiles(), 0);

    const std::string good = Example();
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"ends inside the tiles", good.substr(0, good.size() / 2)},
        {"ends inside the cells", good.substr(0, good.size() - 3)},
        {"empty", ""},
        {"a value with no separator in reach", MapText(4, 3, 32, {}, {}).replace(3, 1, "44444444444444")},
        {"negative rows", MapText(4, -3, 32, {}, {})},
        {"no frames", MapText(1, 1, 8, {{{}, {}, {}}}, {})},
        {"huge grid", MapText(100000, 100000, 8, {}, {})},
    };
    for (const Case& c : cases) {
        TempFile f(c.text);
        // Each case first loads the good example, so the failed read must leave 4 columns and cell
        // (3, 2) with id 2 in place.
        TileMap map;
        TempFile ok(good);
        ASSERT_TRUE(map.ReadInformation(ok.path));
        EXPECT_FALSE(map.ReadInformation(f.path)) << c.what;
        EXPECT_EQ(map.GetNumberOfColumns(), 4) << c.what;
        EXPECT_EQ(map.GetCell(3, 2)->Id(), 2) << c.what;
    }
}
