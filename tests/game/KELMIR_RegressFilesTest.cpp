// Object graphs of the game's classes that once broke the engine when read
// and written back, read here where no renderer runs: each is refused
// cleanly, and what it made saves, copies and releases.
#include "RegressFiles.h"

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"

namespace {

TEST(GameRegressFiles, ObjectGraphsSaveAndReleaseWhatTheyRead)
{
    const auto readGraph = [](const std::vector<unsigned char>& bytes) {
        Core::MemoryFile file(bytes.data(), bytes.size());
        Core::Pointer<Core::Object> object(file.ReadObject());
        const bool accepted = object && !file.Failed();
        EXPECT_TRUE(object) << "the graph names a class of the game";
        if (object) {
            Core::MemoryFile out;
            out.WriteObject(object.Get());
            Core::Pointer<Core::Object> copy(object->Clone());
        }
        return accepted;
    };
    const RegressFiles::Case cases[] = {
        // A particle system cut short before it made its engine node.
        {"object_graph/ubsan-null-particle-node-saved-after-truncated-read.bin", readGraph, false},
        // One whose node has no texture without a renderer.
        {"object_graph/ubsan-null-particle-texture-saved-without-gl-context.bin", readGraph, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

} // namespace
