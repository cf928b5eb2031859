#include "RegressFiles.h"

#include "Engine_TestSupport.h"

#include "core/Core_MemoryFile.h"
#include "engine/Engine_BitmapFont.h"
#include "engine/Engine_Node.h"

namespace {

// A saved node; a tree that loads must also update and search in bounded
// time (a group holding itself recursed without end).
bool ReadNode(const std::vector<unsigned char>& bytes)
{
    Core::MemoryFile file(bytes.data(), bytes.size());
    Core::Pointer<Engine::Node> node(file.ReadObjectAs<Engine::Node>());
    if (!node)
        return false;
    node->Update(0.016f);
    node->FindByName("absent");
    return !file.Failed();
}

// Metrics from the file beside a missing picture, then a measured text.
bool MeasureWithFont(const std::vector<unsigned char>& bytes)
{
    EngineTest::WriteBytes(EngineTest::TempPath("regress-font.fbf"), bytes);
    Core::Pointer<Engine::BitmapFont> font(new Engine::BitmapFont(EngineTest::TempPath("regress-font")));
    float width = 0.0f;
    float height = 0.0f;
    font->GetTextExtent("Wide text\twith\r\nall kinds ~", width, height);
    return font->GetCellSize() != 0;
}

TEST(EngineRegressFiles, DamagedFilesAreReadCleanly)
{
    const RegressFiles::Case cases[] = {
        // The group listed as its own child is dropped from its children.
        {"scene_node/stack-overflow-group-contains-itself.bin", ReadNode, true},
        // The parent saved with a lone node is read and let go.
        {"scene_node/leak-engine-saved-child-node.bin", ReadNode, true},
        {"font_metrics/ubsan-advance-minus-spacing-overflow.fbf", MeasureWithFont, true},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

TEST(EngineRegressFiles, AGroupRefusesItselfAndItsAncestorsAsChildren)
{
    Core::Pointer<Engine::Group> top(new Engine::Group());
    Core::Pointer<Engine::Group> middle(new Engine::Group());
    top->AddChild(middle);
    top->AddChild(top);
    middle->AddChild(top);
    middle->AddChild(middle);
    EXPECT_EQ(top->GetChildCount(), 1u);
    EXPECT_EQ(middle->GetChildCount(), 0u);
    EXPECT_EQ(top->GetParent(), nullptr);
}

} // namespace
