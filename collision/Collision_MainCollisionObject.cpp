/*
 * Packs and unpacks collision ids, maps an id's index part to an object kind and slot, and holds a
 * base collision object that stores only its kind. A MainCollisionObject copy shares the owner
 * pointer, and only the kind goes to and from a file.
 */
#include "collision/Collision_MainCollisionObject.h"

#include "collision/Collision_FileIO.h"

namespace Collision2D {

CollisionId EncodeCollisionId(uint32_t indexPart, uint8_t layer, uint8_t z)
{
    // The layer takes bits 24-31 and z bits 16-23; e.g. index 5, layer 2, z 3 gives 0x02030005.
    return indexPart | (uint32_t(layer) << 24) | (uint32_t(z) << 16);
}

void DecodeCollisionId(CollisionId id, uint32_t& indexPart, uint8_t& layer, uint8_t& z)
{
    // Only the low 16 bits come back as the index part.
    indexPart = id & 0xFFFFu;
    layer = uint8_t(id >> 24);
    z = uint8_t(id >> 16);
}

IndexPartTarget ResolveIndexPart(uint32_t indexPart)
{
    IndexPartTarget t{KIND_UNSET, 0};
    uint32_t base = 0;
    // Bases are tested from highest to lowest, so each range ends where the next higher one
    // begins; the line-segment range also stops at kReservedBase4.
    if (indexPart >= kDynamicObjectBase) {
        t.kind = KIND_DYNAMIC_OBJECT;
        base = kDynamicObjectBase;
    } else if (indexPart >= kTileMapBase) {
        t.kind = KIND_TILE_MAP;
        base = kTileMapBase;
    } else if (indexPart >= kStaticLineSegmentBase && indexPart < kReservedBase4) {
        t.kind = KIND_STATIC_LINE_SEGMENT;
        base = kStaticLineSegmentBase;
    } else if (indexPart >= kStaticCircleBase && indexPart < kStaticLineSegmentBase) {
        t.kind = KIND_STATIC_CIRCLE;
        base = kStaticCircleBase;
    } else {
        return t; // 0-534 and the reserved kinds 4 and 5 hold no objects
    }
    t.slot = int32_t(indexPart - base);
    // Slot 0, the base itself, names no object, so the kind is reset to KIND_UNSET.
    if (t.slot == 0)
        t.kind = KIND_UNSET;
    return t;
}

MainCollisionObject::MainCollisionObject() : kind(KIND_UNSET), owner(nullptr) {}

// The Base part is constructed fresh; owner is copied as a pointer, so both objects refer to the
// same owner.
MainCollisionObject::MainCollisionObject(const MainCollisionObject& other)
    : Core::Base(), kind(other.kind), owner(other.owner)
{
}

MainCollisionObject& MainCollisionObject::operator=(const MainCollisionObject& other)
{
    if (this != &other) {
        kind = other.kind;
        owner = other.owner;
    }
    return *this;
}

MainCollisionObject* MainCollisionObject::Clone() const
{
    return new MainCollisionObject(*this);
}

void MainCollisionObject::Write(Core::File& file) const
{
    FileIO::PutU32(file, uint32_t(kind));
}

bool MainCollisionObject::Read(Core::File& file)
{
    uint32_t k = 0;
    // owner is cleared before the read, so it is null even when the read fails; kind changes only
    // on success.
    owner = nullptr;
    if (!FileIO::GetU32(file, k))
        return false;
    kind = int32_t(k);
    return true;
}

} // namespace Collision2D
