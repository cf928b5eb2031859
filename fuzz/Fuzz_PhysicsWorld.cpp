// A saved physics world loaded into an engine in use. Byte 0: bit 0 runs a
// few frames afterwards; the world follows.

#include "core/Core_MemoryFile.h"
#include "core/Core_Pointer.h"
#include "fuzz/Fuzz_Physics.h"
#include "fuzz/Fuzz_Support.h"
#include "physics/Physics_RigidBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::ResetPhysicsSettings();
    Fuzz::Bytes bytes(data, size);
    const std::uint8_t flags = bytes.Byte();

    Core::Pointer<Physics2D::PhysicsEngine> engine(new Physics2D::PhysicsEngine());
    // A world in use: the file's world must replace it cleanly.
    Core::Pointer<Physics2D::RigidBody> body(new Physics2D::RigidBody(
        Physics2D::MassProperties(1.0f, 1.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr));
    engine->AddRigidBody(body);

    Core::MemoryFile in(bytes.Rest(), bytes.RestSize());
    engine->Load(&in);
    if (flags & 1) {
        for (int frame = 0; frame < 4; ++frame) {
            engine->Update(1.0f / 60.0f);
            engine->PostCollisionUpdate(1.0f / 60.0f);
        }
    }
    Core::MemoryFile out;
    out.WriteObject(engine.Get());
    return 0;
}
