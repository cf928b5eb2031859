#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Core_Base.h"

namespace Core {
class File;
}
namespace Quillworks {
class GameObject;
}

namespace Collision2D {

// Kind of a collision object, set by each concrete class.
enum CollisionKind : int32_t {
    KIND_UNSET = -1,
    KIND_DYNAMIC_OBJECT = 0,
    KIND_NONE_1 = 1,
    KIND_STATIC_CIRCLE = 2,
    KIND_STATIC_LINE_SEGMENT = 3,
    KIND_NONE_4 = 4,
    KIND_NONE_5 = 5,
    KIND_TILE_MAP = 6
};

// Bits 0-15 index part (kind base + slot), 16-23 z level, 24-31 layer id.
typedef uint32_t CollisionId;

// Index-part bases of the kinds.
constexpr uint32_t kStaticCircleBase = 535;
constexpr uint32_t kStaticLineSegmentBase = 3535;
constexpr uint32_t kReservedBase4 = 6535;
constexpr uint32_t kReservedBase5 = 7535;
constexpr uint32_t kTileMapBase = 8535;
constexpr uint32_t kDynamicObjectBase = 9535;

// Highest slot of each kind that still fits its index range.
constexpr int32_t kMaxStaticCircleSlot = 2999;
constexpr int32_t kMaxStaticLineSegmentSlot = 2999;
constexpr int32_t kMaxTileMapSlot = 999;
constexpr int32_t kMaxDynamicObjectSlot = 56000;

CollisionId EncodeCollisionId(uint32_t indexPart, uint8_t layer, uint8_t z);
void DecodeCollisionId(CollisionId id, uint32_t& indexPart, uint8_t& layer, uint8_t& z);

// What an index part names: the kind (KIND_UNSET when no kind has objects
// there) and the slot (0 names nothing).
struct IndexPartTarget {
    int32_t kind;
    int32_t slot;
};
IndexPartTarget ResolveIndexPart(uint32_t indexPart);

// Base part of every object a collision layer stores: its kind and the game
// object that owns it (never owned here, never saved).
class MainCollisionObject : public Core::Base {
public:
    MainCollisionObject();
    MainCollisionObject(const MainCollisionObject& other);
    MainCollisionObject& operator=(const MainCollisionObject& other);
    ~MainCollisionObject() {}

    MainCollisionObject* Clone() const;

    int32_t GetKind() const { return kind; }
    void SetOwner(Quillworks::GameObject* o) { owner = o; }
    Quillworks::GameObject* GetOwner() const { return owner; }

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int32_t kind;
    Quillworks::GameObject* owner;
};

} // namespace Collision2D
