/*
 * Checks how a sprite animation cuts a sheet image into a grid of frames, one per delay, and hands
 * its name, loop range and texture to the engine animation it builds. Sheet writes a flat PNG of
 * the given size for each case, 4 bytes a pixel all of value 200, so frame sizes follow from the
 * numbers alone. An animation without an image, or with a grid of fewer than one column or row,
 * answers from its own fields and has no engine animation.
 */
#include "framework/Quillworks_SpriteAnimation.h"

#include "framework/Framework_GLTest.h"
#include "pal/PAL_Executable.h"
#include "renderer/Renderer_TestImages.h"

#include <string>
#include <vector>

namespace {

class SpriteAnimationTest : public FrameworkTest::GLTest {
protected:
    static Core::String Sheet(const std::string& name, int width, int height)
    {
        return RendererTest::WritePng(name, width, height,
                                      std::vector<uint8_t>(static_cast<std::size_t>(width * height * 4), 200));
    }
};

struct Cell {
    unsigned column, row;
};

} // namespace

// Frames run left to right, then top to bottom; their number is the number
// of delays, whatever the grid holds; sizes are truncated.
TEST_F(SpriteAnimationTest, GridCutsFramesInRowMajorOrder)
{
    struct Case {
        const char* what;
        int width, height, columns, rows;
        std::vector<float> delays;
        int frameWidth, frameHeight;
        std::vector<Cell> cells;
    };
    // 100 / 3 truncates to 33; the fifth delay on a 2 x 2 grid is frame 4, at column 4 % 2 = 0 and
    // row 4 / 2 = 2, past the image; with no delays there are no frames.
    const Case cases[] = {
        {"2 x 2 sheet of 64", 64, 64, 2, 2, {0.1f, 0.2f, 0.3f, 0.4f}, 32, 32, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"width not a multiple", 100, 40, 3, 1, {0.1f}, 33, 40, {{0, 0}}},
        {"more delays than cells", 64, 64, 2, 2, {1, 1, 1, 1, 1}, 32, 32, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"no delays", 64, 64, 4, 4, {}, 16, 16, {}},
    };
    int serial = 0;
    for (const Case& c : cases) {
        // The serial gives each case its own file, so no case reads a texture another case made.
        const Core::String path = Sheet("sheet" + std::to_string(++serial) + ".png", c.width, c.height);
        Quillworks::SpriteAnimation animation(path, c.columns, c.rows, c.delays);
        ASSERT_TRUE(animation.GetEngineAnimation()) << c.what;
        EXPECT_EQ(animation.GetFrameWidth(), c.frameWidth) << c.what;
        EXPECT_EQ(animation.GetFrameHeight(), c.frameHeight) << c.what;
        ASSERT_EQ(animation.GetFramesCount(), static_cast<int>(c.cells.size())) << c.what;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const Engine::SpriteFrame& frame = animation.GetEngineAnimation()->GetFrame(static_cast<int>(i));
            EXPECT_EQ(frame.column, c.cells[i].column) << c.what << " frame " << i;
            EXPECT_EQ(frame.row, c.cells[i].row) << c.what << " frame " << i;
            EXPECT_EQ(animation.GetFrameDelay(static_cast<int>(i)), c.delays[i]) << c.what;
        }
        EXPECT_EQ(animation.GetLoopStartingFrame(), 0) << c.what;
        // The loop spans every frame by default, from 0 to the count less one, and ends at 0 when
        // there are none.
        EXPECT_EQ(animation.GetLoopEndingFrame(), c.cells.empty() ? 0 : static_cast<int>(c.cells.size()) - 1)
            << c.what;
        // An index past the frames reads a delay of 0.
        EXPECT_EQ(animation.GetFrameDelay(99), 0.0f) << c.what;
        EXPECT_EQ(animation.GetTextureName(), path) << c.what;
    }
}

TEST_F(SpriteAnimationTest, NameAndLoopRangeGoToTheEngineAnimation)
{
    const Core::String path = Core::String(PAL::GetExecutableDirectory()) + "\\Resources\\Animations\\PLAYERBAR.png";
    // The vector form with one delay; the count-and-delay form below gives each frame the same
    // delay, as 0.25 for frame 3 of walk.
    Quillworks::SpriteAnimation bar(path, 1, 1, std::vector<float>{1.0f});
    ASSERT_TRUE(bar.GetEngineAnimation());
    bar.SetName("PLAYERBAR");
    EXPECT_EQ(bar.GetName(), "PLAYERBAR");
    EXPECT_EQ(bar.GetEngineAnimation()->GetName(), "PLAYERBAR");
    EXPECT_GT(bar.GetFrameWidth(), 1);
    EXPECT_EQ(bar.GetFrameDelay(0), 1.0f);

    Quillworks::SpriteAnimation walk(Sheet("walk.png", 64, 64), 2, 2, 4, 0.25f);
    walk.SetLoopStartingFrame(1);
    walk.SetLoopEndingFrame(2);
    EXPECT_EQ(walk.GetLoopStartingFrame(), 1);
    EXPECT_EQ(walk.GetLoopEndingFrame(), 2);
    // The loop end set on the wrapper is the one the engine animation reports.
    EXPECT_EQ(walk.GetEngineAnimation()->GetLoopEndingFrame(), 2);
    EXPECT_EQ(walk.GetFrameDelay(3), 0.25f);

    // A single still frame showing the whole image.
    Quillworks::SpriteAnimation still(Sheet("still.png", 40, 24), 1, 1, 1, 0.0f);
    EXPECT_EQ(still.GetFrameWidth(), 40);
    EXPECT_EQ(still.GetFrameHeight(), 24);
    EXPECT_EQ(still.GetFramesCount(), 1);

    // The cache hands the same texture to a second animation of the path.
    Quillworks::SpriteAnimation again(path, 1, 1, 1, 0.0f);
    EXPECT_EQ(again.GetEngineAnimation()->GetTexture().Get(), bar.GetEngineAnimation()->GetTexture().Get());
}

// Without an engine animation the object answers from its own fields; a
// grid of fewer than one column or row is refused, never divided by.
TEST_F(SpriteAnimationTest, DefaultAndRefusedGrids)
{
    // With no engine animation, the name and loop range read back as set while sizes, count and
    // delay are 0.
    Quillworks::SpriteAnimation none;
    none.SetName("idle");
    none.SetLoopStartingFrame(3);
    none.SetLoopEndingFrame(5);
    EXPECT_FALSE(none.GetEngineAnimation());
    EXPECT_EQ(none.GetName(), "idle");
    EXPECT_EQ(none.GetFrameWidth(), 0);
    EXPECT_EQ(none.GetFrameHeight(), 0);
    EXPECT_EQ(none.GetFramesCount(), 0);
    EXPECT_EQ(none.GetFrameDelay(0), 0.0f);
    EXPECT_EQ(none.GetLoopStartingFrame(), 3);
    EXPECT_EQ(none.GetLoopEndingFrame(), 5);

    const Core::String path = Sheet("grid.png", 64, 64);
    // Each grid has a column or row count of 0 or below; both constructor forms must refuse it.
    const int grids[][2] = {{0, 1}, {1, 0}, {-2, 2}, {2, -1}};
    for (const auto& grid : grids) {
        Quillworks::SpriteAnimation refused(path, grid[0], grid[1], std::vector<float>{0.1f, 0.1f});
        EXPECT_FALSE(refused.GetEngineAnimation()) << grid[0] << " x " << grid[1];
        EXPECT_EQ(refused.GetFramesCount(), 0);
        Quillworks::SpriteAnimation sameDelay(path, grid[0], grid[1], 2, 0.1f);
        EXPECT_FALSE(sameDelay.GetEngineAnimation());
    }
}
