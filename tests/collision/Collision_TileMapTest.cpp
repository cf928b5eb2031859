/*
 * Unit tests for Tile animation and for TileMap geometry, index counting, cloning and the binary
 * form written by Write and read by Read. The binary tests patch single 32-bit values at fixed
 * offsets of a written form. They check that Read rejects bad sizes and truncated input, clamps an
 * out-of-range current frame, and leaves a cell that names a missing tile without a tile.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TileMapText.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;
using namespace CollisionTest;

TEST(Tile, AnimationAdvancesAtMostOneFramePerUpdate)
{
    struct Case {
        std::vector<float> durations;
        std::vector<float> steps;
        int32_t frame;
        float elapsed;
    };
    // With durations 0.25 and 0.5, a 1.0 step still moves only to frame 1 and clears the elapsed
    // time, while a 0.125 step stays on frame 0 with 0.125 elapsed. Three 0.1 steps over three
    // 0.1-second frames wrap back to frame 0.
    const Case cases[] = {
        {{0.25f, 0.5f}, {0.125f, 0.125f}, 1, 0.0f},
        {{0.25f, 0.5f}, {1.0f}, 1, 0.0f},
        {{0.25f, 0.5f}, {0.125f}, 0, 0.125f},
        {{0.0f, 0.5f}, {0.0f}, 1, 0.0f},   // a zero duration advances even at dt 0
        {{0.5f}, {3.0f, 3.0f}, 0, 0.0f},   // one frame never changes
        {{0.1f, 0.1f, 0.1f}, {0.1f, 0.1f, 0.1f}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        Tile t;
        const size_t n = c.durations.size();
        t.SetFrames(int32_t(n), std::vector<int32_t>(n, 7), c.durations, std::vector<uint8_t>(n, 1));
        for (float dt : c.steps)
            t.Update(dt);
        EXPECT_EQ(t.currentFrame, c.frame);
        EXPECT_FLOAT_EQ(t.elapsedTime, c.elapsed);
    }
    // A tile with no frames reports NO_TILE_ID and image 0.
    Tile inactive;
    EXPECT_EQ(inactive.CurrentId(), NO_TILE_ID);
    EXPECT_EQ(inactive.CurrentImage(), 0);
}

TEST(TileMap, CentreAndPosition)
{
    TileMap map;
    map.SetPosition(Math::Point2D(100, 100));
    map.SetCenter(Math::Point2D(5, 5));
    // Setting the centre moves the position by it: 100 - 5 = 95. A later SetPosition of (100, 100)
    // still gives 95, so the centre is subtracted there too.
    EXPECT_EQ(map.GetPosition().x, 95.0f);
    EXPECT_EQ(map.GetPosition().y, 95.0f);
    map.SetPosition(Math::Point2D(100, 100));
    EXPECT_EQ(map.GetPosition().x, 95.0f);

    map.SetBoundingRectangle(10, -1, 20, 0);
    map.Update(0.0f);
    // The rectangle, given as top 10, left -1, right 20, bottom 0, is offset by the position (95,
    // 95) after Update.
    const QuillRect r = map.GetCurrentBoundingRectangle();
    EXPECT_EQ(r.top, 105.0f);
    EXPECT_EQ(r.left, 94.0f);
    EXPECT_EQ(r.right, 115.0f);
    EXPECT_EQ(r.bottom, 95.0f);
}

TEST(TileMap, IndicesComeFromTheCounter)
{
    TileMap::ResetIndexCounter();
    TileMap a;
    // A copy takes a fresh index from the counter rather than the source's index.
    TileMap b(a);
    EXPECT_EQ(a.GetIndex(), 1);
    EXPECT_EQ(b.GetIndex(), 2);
    EXPECT_EQ(a.kind, KIND_TILE_MAP);
}

TEST(TileMap, CopyTakesGeometryButNoContent)
{
    std::vector<CellText> cells;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 5; ++r)
            cells.push_back({c, r, c % 3});
    const TileText one{{"1"}, {"1"}, {"4"}};
    TempFile f(MapText(4, 5, 16, {one, one, one}, cells));
    TileMap map;
    ASSERT_TRUE(map.ReadInformation(f.path));
    map.SetZCollision(6);
    // The clone keeps the tile count, grid size and zCollision, but its tiles have no frames and
    // no cell is used; deleting it leaves the source's cells intact.
    TileMap* copy = map.Clone();
    EXPECT_EQ(copy->GetNumberOfTiles(), 3);
    EXPECT_EQ(copy->GetNumberOfColumns(), 4);
    EXPECT_EQ(copy->GetNumberOfRows(), 5);
    EXPECT_EQ(copy->GetZCollision(), 6);
    EXPECT_EQ(copy->GetTile(0)->GetNumberOfFrames(), 0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 5; ++r)
            EXPECT_FALSE(copy->GetCellUsed(c, r));
    delete copy;
    EXPECT_TRUE(map.GetCellUsed(3, 4));
}

TEST(TileMap, FileFormRoundTrips)
{
    TempFile f(MapText(2, 2, 10, {{{"1"}, {"3"}, {"5"}}, {{"0.5", "0.25", "1"}, {"1", "2", "3"}, {"6", "7", "8"}}},
                       {{0, 0, 1}, {1, 1, 0}}));
    TileMap map;
    ASSERT_TRUE(map.ReadInformation(f.path));
    map.SetPosition(Math::Point2D(40, 50));
    map.SetCenter(Math::Point2D(2, 2));
    // Tile 1's first frame lasts 0.5, so this update moves it to frame 1, and that frame's id 7 is
    // what cell (0, 0) reports after reading back.
    map.Update(0.5f); // tile 1 moves to its second frame
    Core::MemoryFile file;
    map.Write(file);
    // Pins the total size of the form, so any change to its layout shows up here.
    EXPECT_EQ(file.GetBuffer().GetSize(), 143u);

    TileMap back;
    ASSERT_TRUE(back.Read(file));
    // Position 40 minus centre 2 is stored as 38, and the centre reads back as 0.
    EXPECT_EQ(back.GetPosition().x, 38.0f);
    EXPECT_EQ(back.GetCenter().x, 0.0f);
    EXPECT_EQ(back.GetTile(1)->currentFrame, 1);
    EXPECT_EQ(back.GetCell(0, 0)->Id(), 7);
    EXPECT_EQ(back.GetCell(1, 1)->Id(), 5);
    EXPECT_FALSE(back.GetCellUsed(1, 0));
    EXPECT_EQ(back.GetCell(1, 0)->MyTile, nullptr);
}

TEST(TileMap, ReadRejectsDamagedForms)
{
    TempFile f(MapText(2, 2, 10, {{{"0.5", "0.25"}, {"1", "2"}, {"6", "7"}}}, {{0, 0, 0}}));
    TileMap map;
    ASSERT_TRUE(map.ReadInformation(f.path));
    Core::MemoryFile good;
    map.Write(good);
    const std::vector<unsigned char> bytes(good.GetBuffer().GetData(),
                                           good.GetBuffer().GetData() + good.GetBuffer().GetSize());
    // Layout: kind 4, counter 4, index 4, rect 16, position 8, z 1, then six sizes.
    auto patched = [&](size_t offset, int32_t value, size_t offset2 = 0, int32_t value2 = 0) {
        std::vector<unsigned char> copy(bytes);
        std::memcpy(copy.data() + offset, &value, 4);
        if (offset2 != 0)
            std::memcpy(copy.data() + offset2, &value2, 4);
        return copy;
    };
    // Per the layout comment, 4 + 4 + 4 + 16 + 8 + 1 = 37 bytes precede the six sizes, and the
    // first tile follows them at 37 + 24 = 61.
    const size_t sizes = 37;
    const size_t firstTile = sizes + 24;
    struct Case {
        const char* what;
        std::vector<unsigned char> data;
    };
    const Case cases[] = {
        {"negative rows", patched(sizes + 12, -1)},
        {"huge column count", patched(sizes + 16, 1 << 28)},
        {"no rows and a huge column count", patched(sizes + 12, 0, sizes + 16, 0x7fffffff)},
        {"more tiles than bytes", patched(sizes + 20, 1000)},
        {"frame count beyond the file", patched(firstTile, 100000)},
        {"cut short", std::vector<unsigned char>(bytes.begin(), bytes.end() - 1)},
    };
    for (const Case& c : cases) {
        Core::MemoryFile file(c.data.data(), c.data.size());
        TileMap target;
        EXPECT_FALSE(target.Read(file)) << c.what;
    }
    // A current frame outside the frames is clamped into them.
    for (int32_t frame : {2, 1000, -5}) {
        // The current frame comes after the frame count and two 9-byte frames, at 61 + 4 + 18 =
        // 83. Values above the range clamp to the last frame and negatives to frame 0. A 0.1
        // update stays under both durations, so the ids are 7 and 6.
        const std::vector<unsigned char> data = patched(firstTile + 4 + 2 * 9, frame);
        Core::MemoryFile file(data.data(), data.size());
        TileMap target;
        ASSERT_TRUE(target.Read(file));
        EXPECT_EQ(target.GetTile(0)->currentFrame, frame < 0 ? 0 : 1);
        target.Update(0.1f);
        EXPECT_EQ(target.GetCell(0, 0)->Id(), frame < 0 ? 6 : 7);
    }
    // Cells outside the 2 by 2 grid, including negative coordinates, are null.
    EXPECT_EQ(map.GetCell(2, 0), nullptr);
    EXPECT_EQ(map.GetCell(0, -1), nullptr);

    // A cell naming a tile that does not exist has no tile.
    std::vector<unsigned char> badCell(bytes);
    const int32_t tile = 9;
    // The cell records end the form, so cell (0, 0) starts 20 bytes from the end.
    std::memcpy(badCell.data() + bytes.size() - 20, &tile, 4); // cell (0, 0)
    Core::MemoryFile file(badCell.data(), badCell.size());
    TileMap target;
    ASSERT_TRUE(target.Read(file));
    EXPECT_EQ(target.GetCell(0, 0)->MyTile, nullptr);
    EXPECT_EQ(target.GetCell(0, 0)->Id(), NO_TILE_ID);
}
