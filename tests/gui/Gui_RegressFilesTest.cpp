// Saved GUIs that once broke the HUD's reader, and the mouse position a
// saved GUI may hold.
#include "RegressFiles.h"

#include "Gui_TestSupport.h"

#include "core/Core_MemoryFile.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using GuiTest::GuiFixture;

class GuiRegressFiles : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (!IsSkipped())
            MakeHUD();
    }
    bool Load(const std::vector<unsigned char>& bytes)
    {
        Core::MemoryFile file(bytes.data(), bytes.size());
        return hud->Load(&file);
    }
};

TEST_F(GuiRegressFiles, DamagedFilesAreReadCleanly)
{
    // A mouse position of 4.5e30, behind a cursor picture outside the GUI's
    // folders: refused for the picture (the position alone is clamped, below).
    const RegressFiles::Case cases[] = {
        {"gui_form/ubsan-saved-mouse-position-float-to-int.bin",
         [this](const std::vector<unsigned char>& bytes) { return Load(bytes); }, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
    const Math::Point2D mouse = GUI::GetMousePosition();
    EXPECT_GE(mouse.x, 0.0f);
    EXPECT_LT(mouse.x, static_cast<float>(kWidth));
    EXPECT_GE(mouse.y, 0.0f);
    EXPECT_LT(mouse.y, static_cast<float>(kHeight));
}

// The mouse position is the record's last field: one that is not finite
// fails the load, one outside the window is clamped to its edge.
TEST_F(GuiRegressFiles, SavedMousePositionsAreFiniteAndInsideTheWindow)
{
    Core::MemoryFile saved;
    hud->Save(&saved);
    const std::vector<unsigned char> good(saved.GetBuffer().GetData(),
                                          saved.GetBuffer().GetData() + saved.GetBuffer().GetSize());
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        bool loads;
        float wantX, wantY;
    } cases[] = {
        {10.0f, 20.0f, true, 10.0f, 20.0f},
        {4.5e30f, -4.5e30f, true, kWidth - 1.0f, 0.0f},
        {-1.0f, 1e9f, true, 0.0f, kHeight - 1.0f},
        {nan, 20.0f, false, 0, 0},
        {10.0f, inf, false, 0, 0},
        {-inf, -inf, false, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> bytes = good;
        std::memcpy(&bytes[bytes.size() - 8], &c.x, 4);
        std::memcpy(&bytes[bytes.size() - 4], &c.y, 4);
        hud->Clear();
        EXPECT_EQ(c.loads, Load(bytes)) << c.x << ", " << c.y;
        if (!c.loads)
            continue;
        EXPECT_EQ(c.wantX, GUI::GetMousePosition().x) << c.x;
        EXPECT_EQ(c.wantY, GUI::GetMousePosition().y) << c.y;
    }
}

} // namespace
