// Saved GUIs that once broke the HUD's reader, and the mouse position a
// saved GUI may hold.
#include "RegressFiles.h"

#include "Gui_TestSupport.h"

#include "core/Core_MemoryFile.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_Mouse.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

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

// Object graphs of controls read on their own, outside a HUD load: each
// fails cleanly or reads into controls that save and release; nothing it
// made outlives the release (a form and its controls once kept each other
// alive, and a control's parent was read as a pointer nothing held).
TEST_F(GuiRegressFiles, ControlGraphsSaveAndReleaseWhatTheyRead)
{
    const auto readGraph = [](const std::vector<unsigned char>& bytes) {
        std::vector<std::weak_ptr<int>> lives;
        bool accepted = false;
        {
            Core::MemoryFile file(bytes.data(), bytes.size());
            Core::Pointer<Core::Object> object(file.ReadObject());
            accepted = object && !file.Failed();
            std::vector<GUI::Control*> todo;
            if (GUI::Control* control = dynamic_cast<GUI::Control*>(object.Get()))
                todo.push_back(control);
            while (!todo.empty() && lives.size() < 1000) {
                GUI::Control* control = todo.back();
                todo.pop_back();
                lives.push_back(control->GetLifeToken());
                for (const Core::Pointer<GUI::Control>& child : control->GetChildren())
                    todo.push_back(child.Get());
            }
            if (object) {
                Core::MemoryFile out;
                out.WriteObject(object.Get());
            }
        }
        for (const std::weak_ptr<int>& life : lives)
            EXPECT_TRUE(life.expired()) << "a control outlived its release";
        return accepted;
    };
    const RegressFiles::Case cases[] = {
        {"object_graph/ubsan-vptr-saved-control-parent-freed.bin", readGraph, false},
        {"object_graph/leak-gui-form-controls-reference-cycle.bin", readGraph, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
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
