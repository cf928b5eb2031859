#include "RegressFiles.h"

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "physics/Physics_PhysicsEngine.h"

namespace {

bool ReadGraph(const std::vector<unsigned char>& bytes)
{
    Core::MemoryFile file(bytes.data(), bytes.size());
    Core::Pointer<Core::Object> object(file.ReadObject());
    return object && !file.Failed();
}

// The first byte chose the reader when these were found; the world starts
// after it.
bool LoadWorld(const std::vector<unsigned char>& bytes)
{
    Core::MemoryFile file(bytes.data() + 1, bytes.size() - 1);
    Core::Pointer<Physics2D::PhysicsEngine> world(new Physics2D::PhysicsEngine());
    world->Load(&file);
    return !file.Failed();
}

TEST(PhysicsRegressFiles, DamagedFilesAreRefusedCleanly)
{
    const RegressFiles::Case cases[] = {
        // A hinge's body is the body being read; refusing the wrong-class
        // world around it must not free the body mid-load.
        {"object_graph/uaf-body-freed-by-rejected-world.bin", ReadGraph, false},
        {"physics_world/uaf-body-freed-by-rejected-joint.bin", LoadWorld, false},
    };
    for (const RegressFiles::Case& c : cases)
        RegressFiles::RunCase(QUILL_REGRESS_DIR, c);
}

} // namespace
