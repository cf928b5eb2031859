// A saved collision engine (its layers with their objects, shapes, tile maps
// and grids). Byte 0: bit 0 runs a collision pass afterwards; the engine's
// file follows.

#include "collision/Collision_CollisionEngine.h"
#include "core/Core_MemoryFile.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Bytes bytes(data, size);
    const std::uint8_t flags = bytes.Byte();
    Collision2D::CollisionEngine engine;
    Core::MemoryFile in(bytes.Rest(), bytes.RestSize());
    if (!engine.Read(in))
        return 0;
    if (flags & 1)
        engine.Update(1.0f / 60.0f);
    Core::MemoryFile out;
    engine.Write(out);
    return 0;
}
