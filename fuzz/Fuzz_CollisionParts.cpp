// The parts a collision layer file is made of, each read on its own. Byte 0
// chooses the part (modulo the number of parts); its record follows. A part
// that reads cleanly is written back and copied.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_CollisionGrid.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_MemoryFile.h"
#include "fuzz/Fuzz_Support.h"

#include <memory>

namespace {

// Reads one part and, only if the read succeeds, writes it back and then writes a copy made by the
// copy constructor, so both writing and copying run on whatever state the read left. T needs a
// default constructor, Read, Write and a copy constructor.
template <class T>
void ReadWriteCopy(Core::File& in)
{
    T part;
    if (!part.Read(in))
        return;
    Core::MemoryFile out;
    part.Write(out);
    T copy(part);
    copy.Write(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Bytes bytes(data, size);
    const std::uint8_t part = bytes.Byte();
    Core::MemoryFile in(bytes.Rest(), bytes.RestSize());
    // Every first byte maps to one of eight cases; for example, 11 selects case 3, the collision
    // frame.
    switch (part % 8) {
    case 0: {
        Collision2D::CollisionGrid grid;
        if (grid.Read(in)) {
            Core::MemoryFile out;
            grid.Write(out);
        }
        break;
    }
    case 1: {
        Collision2D::TileMap map;
        if (map.Read(in)) {
            // One update at a 60th of a second runs before the write, so Write and Clone see the
            // state Update leaves; the unique_ptr owns the clone.
            map.Update(1.0f / 60.0f);
            Core::MemoryFile out;
            map.Write(out);
            std::unique_ptr<Collision2D::TileMap> copy(map.Clone());
            copy->Write(out);
        }
        break;
    }
    case 2:
        ReadWriteCopy<Collision2D::CollisionResults>(in);
        break;
    case 3:
        ReadWriteCopy<Collision2D::CollisionFrame>(in);
        break;
    case 4: {
        Collision2D::CollisionActor actor;
        if (actor.Read(in)) {
            Core::MemoryFile out;
            actor.Write(out);
            actor.GetFrame(0, 0);
        }
        // Whoever releases the assets frees what the actor read.
        actor.DeleteContents();
        break;
    }
    case 5:
        ReadWriteCopy<Collision2D::StaticCollisionCircle>(in);
        break;
    case 6:
        ReadWriteCopy<Collision2D::StaticCollisionLineSegment>(in);
        break;
    case 7: {
        // A null from CreateForRead is skipped by the check below; otherwise the object is
        // updated, written, cloned and written again, and both unique_ptrs free their objects at
        // the end of the scope.
        std::unique_ptr<Collision2D::DynamicObjectBase> object(
            Collision2D::DynamicObjectBase::CreateForRead());
        if (object && object->Read(in)) {
            object->Update();
            Core::MemoryFile out;
            object->Write(out);
            std::unique_ptr<Collision2D::DynamicObjectBase> copy(object->Clone());
            copy->Write(out);
        }
        break;
    }
    }
    return 0;
}
