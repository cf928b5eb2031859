// One saved collision layer. Byte 0: bit 0 runs a collision pass afterwards;
// the layer's file follows.

#include "collision/Collision_CollisionLayer.h"
#include "core/Core_MemoryFile.h"
#include "fuzz/Fuzz_Support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Bytes bytes(data, size);
    const std::uint8_t flags = bytes.Byte();
    Collision2D::CollisionLayer layer{Collision2D::CollisionLayer::ForReading()};
    Core::MemoryFile in(bytes.Rest(), bytes.RestSize());
    if (!layer.Read(in))
        return 0;
    if (flags & 1)
        layer.Update(1.0f / 60.0f);
    Core::MemoryFile out;
    layer.Write(out);
    return 0;
}
