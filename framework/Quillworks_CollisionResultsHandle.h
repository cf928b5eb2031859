#pragma once
#include "collision/Collision_Records.h"
#include "core/Core_String.h"

#include <cstdint>
#include <vector>

namespace Collision2D {
class CollisionResults;
}

namespace Quillworks {

class GameObject;

// A copyable view of one object's results of the last collision pass. It
// owns nothing; every query on an empty handle answers 0, false or null.
class CollisionResultsHandle {
public:
    explicit CollisionResultsHandle(Collision2D::CollisionResults* results = nullptr) : m_results(results) {}

    // How the name of a record's owner is read. The game object installs it
    // at start-up, so the handle never reaches up into the class it hands out.
    typedef const Core::String& (*OwnerNameReader)(const GameObject* owner);
    static void SetOwnerNameReader(OwnerNameReader reader);

    bool IsEmpty() const { return m_results == nullptr; }
    Collision2D::CollisionResults* GetResults() const { return m_results; }

    // Used counts: geometric sprite records when `geometric`, else rectangle ones.
    int GetNumberOfCollidedSprites(bool geometric) const;
    int GetNumberOfCollidedCircles() const;
    int GetNumberOfCollidedLineSegments() const;
    int GetNumberOfCollidedTileMaps() const;

    // The game object owning the other side of record i; null when its slot is empty.
    GameObject* GetCollidedSprite(int i, bool geometric) const;
    bool IsCollidedWithSprite(const Core::String& name, bool geometric) const;
    GameObject* GetCollidedTileMap(int i) const;
    bool IsCollidedWithTileMap(const Core::String& name) const;

    // Record i (below the matching used count), null on an empty handle.
    const Collision2D::DGEO_C* GetCollidedSpriteData(int i) const;
    const Collision2D::BRECT_C* GetCollidedSpriteRectangleData(int i) const;
    const Collision2D::CIR_C* GetCollidedCircleData(int i) const;
    const Collision2D::LNS_C* GetCollidedLineSegmentData(int i) const;
    const Collision2D::TMAP_C* GetCollidedTileMapData(int i) const;

    bool IsCollidedWithCircle(int userId) const;
    bool IsCollidedWithLineSegment(int userId) const;
    bool IsCollidedWithSpriteCircle(int userId) const;
    bool IsCollidedWithSpriteLineSegment(int userId) const;
    // Whether this object's shape with user id `myId` touched something
    // (with user id `otherId` when given).
    bool IsMyCircleCollided(int myId) const;
    bool IsMyCircleCollided(int myId, int otherId) const;
    bool IsMyLineSegmentCollided(int myId) const;
    bool IsMyLineSegmentCollided(int myId, int otherId) const;

    // Entry indices of tile-map record r from `start` on that match every
    // given criterion (tile -1, cells below 0, side 0 and hot spot below 0
    // switch a criterion off); true when any matched.
    bool GetTileMapNewEntries(int tile, int cellX, int cellY, int side, int record, int start,
                              std::vector<uint8_t>& out) const;
    bool GetTileMapStaticEntries(int tile, int cellX, int cellY, int side, int record, int start,
                                 std::vector<uint8_t>& out) const;
    bool GetTileMapNewEntriesAtHotSpot(int tile, int hotSpot, int cellX, int cellY, int side, int record, int start,
                              std::vector<uint8_t>& out) const;
    bool GetTileMapStaticEntriesAtHotSpot(int tile, int hotSpot, int cellX, int cellY, int record, int start,
                                 std::vector<uint8_t>& out) const;

private:
    bool MyShapeCollided(bool circle, int myId, bool withOther, int otherId) const;

    Collision2D::CollisionResults* m_results;
};

} // namespace Quillworks
