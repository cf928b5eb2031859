/*
 * Answers scripts' questions about one object's last collision pass by reading a
 * Collision2D::CollisionResults it points at but does not own. Each record kind (geometric and
 * rectangle sprites, static circles, static line segments, tile maps) is a vector paired with a
 * stored count, and Used takes the smaller of the two so that scans stay inside both. Sprite and
 * tile-map records carry ids, which are turned into owning game objects through the game's
 * collision engine. Owner names are compared through a reader the game object installs with
 * SetOwnerNameReader; until then every name query answers false.
 */
#include "framework/Quillworks_CollisionResultsHandle.h"

#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_TileMap.h"
#include "framework/Quillworks_EngineAccess.h"

namespace Quillworks {

namespace {

// One reader serves every handle. It is set through SetOwnerNameReader and used on every name
// comparison.
CollisionResultsHandle::OwnerNameReader s_ownerName = nullptr;

// Returns false for a null owner (an empty or unresolved slot) and whenever no reader is
// installed, so name queries never call through a null function.
bool IsNamed(const GameObject* owner, const Core::String& name)
{
    return owner && s_ownerName && s_ownerName(owner) == name;
}

// The game object owning the dynamic object behind a record's id, or null.
GameObject* DynamicOwner(Collision2D::CollisionId id)
{
    // The engine is looked up on each call. With no engine, or when the id no longer resolves to a
    // dynamic object, the record has no owner.
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (!collision)
        return nullptr;
    Collision2D::DynamicObjectBase* object = collision->GetDynamicObject(id);
    return object ? object->GetOwner() : nullptr;
}

// This is the same lookup as DynamicOwner, but the id is resolved among the engine's tile maps
// only.
GameObject* TileMapOwner(Collision2D::CollisionId id)
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (!collision)
        return nullptr;
    Collision2D::TileMap* map = collision->GetTileMap(id);
    return map ? map->GetOwner() : nullptr;
}

// Gives the number of records a scan may read: the smaller of the stored count and the vector
// size. A count of 5 over 3 records gives 3. A negative count stays negative, so loops bounded by
// it do not run and index checks against it fail.
template <class Record>
int Used(const std::vector<Record>& records, int32_t count)
{
    return count < static_cast<int32_t>(records.size()) ? static_cast<int>(count) : static_cast<int>(records.size());
}

} // namespace

void CollisionResultsHandle::SetOwnerNameReader(OwnerNameReader reader)
{
    s_ownerName = reader;
}

// Reports the stored counts as they are, without clamping them to the vectors. Callers that index
// go through GetCollidedSprite, which checks against Used.
int CollisionResultsHandle::GetNumberOfCollidedSprites(bool geometric) const
{
    if (!m_results)
        return 0;
    return geometric ? m_results->currentDGEO_CNumber : m_results->currentBRECT_CNumber;
}

int CollisionResultsHandle::GetNumberOfCollidedCircles() const
{
    return m_results ? m_results->currentCIR_CNumber : 0;
}

int CollisionResultsHandle::GetNumberOfCollidedLineSegments() const
{
    return m_results ? m_results->currentLNS_CNumber : 0;
}

int CollisionResultsHandle::GetNumberOfCollidedTileMaps() const
{
    return m_results ? m_results->currentTMAP_CNumber : 0;
}

// i is checked against the used count of the chosen vector before indexing. An index past either
// the count or the stored records gives null, and no lookup is made.
GameObject* CollisionResultsHandle::GetCollidedSprite(int i, bool geometric) const
{
    if (!m_results || i < 0)
        return nullptr;
    if (geometric)
        return i < Used(m_results->geometricResults, m_results->currentDGEO_CNumber)
                   ? DynamicOwner(m_results->geometricResults[static_cast<std::size_t>(i)].id)
                   : nullptr;
    return i < Used(m_results->rectangleResults, m_results->currentBRECT_CNumber)
               ? DynamicOwner(m_results->rectangleResults[static_cast<std::size_t>(i)].id)
               : nullptr;
}

// Loops to the raw count. An index past the stored records gets null from GetCollidedSprite, which
// IsNamed rejects, so those slots simply never match. The first named match ends the scan.
bool CollisionResultsHandle::IsCollidedWithSprite(const Core::String& name, bool geometric) const
{
    const int count = GetNumberOfCollidedSprites(geometric);
    for (int i = 0; i < count; ++i) {
        if (IsNamed(GetCollidedSprite(i, geometric), name))
            return true;
    }
    return false;
}

GameObject* CollisionResultsHandle::GetCollidedTileMap(int i) const
{
    if (!m_results || i < 0 || i >= Used(m_results->tileMapResults, m_results->currentTMAP_CNumber))
        return nullptr;
    return TileMapOwner(m_results->tileMapResults[static_cast<std::size_t>(i)].id);
}

bool CollisionResultsHandle::IsCollidedWithTileMap(const Core::String& name) const
{
    // Here the bound is taken through Used directly, so the loop stops at the stored records.
    const int count = m_results ? Used(m_results->tileMapResults, m_results->currentTMAP_CNumber) : 0;
    for (int i = 0; i < count; ++i) {
        if (IsNamed(GetCollidedTileMap(i), name))
            return true;
    }
    return false;
}

const Collision2D::DGEO_C* CollisionResultsHandle::GetCollidedSpriteData(int i) const
{
    // Bounded by the vector size alone. The pointer aims into the results' vector and stays valid
    // only while that vector is neither resized nor destroyed.
    if (!m_results || i < 0 || i >= static_cast<int>(m_results->geometricResults.size()))
        return nullptr;
    return &m_results->geometricResults[static_cast<std::size_t>(i)];
}

const Collision2D::BRECT_C* CollisionResultsHandle::GetCollidedSpriteRectangleData(int i) const
{
    if (!m_results || i < 0 || i >= static_cast<int>(m_results->rectangleResults.size()))
        return nullptr;
    return &m_results->rectangleResults[static_cast<std::size_t>(i)];
}

const Collision2D::CIR_C* CollisionResultsHandle::GetCollidedCircleData(int i) const
{
    if (!m_results || i < 0 || i >= static_cast<int>(m_results->staticCircleResults.size()))
        return nullptr;
    return &m_results->staticCircleResults[static_cast<std::size_t>(i)];
}

const Collision2D::LNS_C* CollisionResultsHandle::GetCollidedLineSegmentData(int i) const
{
    if (!m_results || i < 0 || i >= static_cast<int>(m_results->staticLineSegmentResults.size()))
        return nullptr;
    return &m_results->staticLineSegmentResults[static_cast<std::size_t>(i)];
}

const Collision2D::TMAP_C* CollisionResultsHandle::GetCollidedTileMapData(int i) const
{
    if (!m_results || i < 0 || i >= static_cast<int>(m_results->tileMapResults.size()))
        return nullptr;
    return &m_results->tileMapResults[static_cast<std::size_t>(i)];
}

bool CollisionResultsHandle::IsCollidedWithCircle(int userId) const
{
    if (!m_results)
        return false;
    // Compares the user id of each used static-circle record, cast to int, with userId. The shapes
    // inside sprite records are not examined here.
    const int count = Used(m_results->staticCircleResults, m_results->currentCIR_CNumber);
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(m_results->staticCircleResults[static_cast<std::size_t>(i)].userId) == userId)
            return true;
    return false;
}

bool CollisionResultsHandle::IsCollidedWithLineSegment(int userId) const
{
    if (!m_results)
        return false;
    const int count = Used(m_results->staticLineSegmentResults, m_results->currentLNS_CNumber);
    for (int i = 0; i < count; ++i)
        if (static_cast<int>(m_results->staticLineSegmentResults[static_cast<std::size_t>(i)].userId) == userId)
            return true;
    return false;
}

bool CollisionResultsHandle::IsCollidedWithSpriteCircle(int userId) const
{
    if (!m_results)
        return false;
    // Looks one level into each used geometric sprite record: its circle sub-records, up to that
    // record's own used count.
    const int count = Used(m_results->geometricResults, m_results->currentDGEO_CNumber);
    for (int i = 0; i < count; ++i) {
        const Collision2D::DGEO_C& record = m_results->geometricResults[static_cast<std::size_t>(i)];
        const int used = Used(record.circles, record.currentCirclesNumber);
        for (int k = 0; k < used; ++k)
            if (static_cast<int>(record.circles[static_cast<std::size_t>(k)].userId) == userId)
                return true;
    }
    return false;
}

bool CollisionResultsHandle::IsCollidedWithSpriteLineSegment(int userId) const
{
    if (!m_results)
        return false;
    const int count = Used(m_results->geometricResults, m_results->currentDGEO_CNumber);
    for (int i = 0; i < count; ++i) {
        const Collision2D::DGEO_C& record = m_results->geometricResults[static_cast<std::size_t>(i)];
        const int used = Used(record.lineSegments, record.currentLineSegmentsNumber);
        for (int k = 0; k < used; ++k)
            if (static_cast<int>(record.lineSegments[static_cast<std::size_t>(k)].userId) == userId)
                return true;
    }
    return false;
}

// Scans only the used records: records past the counts can keep stale user
// ids until the next pass clears them.
bool CollisionResultsHandle::MyShapeCollided(bool circle, int myId, bool withOther, int otherId) const
{
    if (!m_results)
        return false;
    // The lambda first filters on the other side's user id when withOther is set. It then looks
    // for myId among this object's shape ids of the chosen kind, scanning at most 4 slots and no
    // more than points. For example, points 2 with my ids {7, 9, 7, 3} finds 7 and 9 but not 3.
    auto matches = [&](const Collision2D::ShapeContact_C& record, uint32_t points) {
        if (withOther && static_cast<int>(record.userId) != otherId)
            return false;
        const int32_t* mine = circle ? record.myCircleUserId : record.myLineSegmentUserId;
        for (uint32_t j = 0; j < points && j < 4; ++j)
            if (mine[j] == myId)
                return true;
        return false;
    };
    // For static circles and segments, the slot scan is bounded by their intersection count. The
    // sprite sub-records below pass 1, so only their first slot is compared.
    const int circles = Used(m_results->staticCircleResults, m_results->currentCIR_CNumber);
    for (int i = 0; i < circles; ++i) {
        const Collision2D::CIR_C& r = m_results->staticCircleResults[static_cast<std::size_t>(i)];
        if (matches(r, r.numberOfIntersectedPoints))
            return true;
    }
    const int segments = Used(m_results->staticLineSegmentResults, m_results->currentLNS_CNumber);
    for (int i = 0; i < segments; ++i) {
        const Collision2D::LNS_C& r = m_results->staticLineSegmentResults[static_cast<std::size_t>(i)];
        if (matches(r, r.numberOfIntersectedPoints))
            return true;
    }
    const int sprites = Used(m_results->geometricResults, m_results->currentDGEO_CNumber);
    for (int i = 0; i < sprites; ++i) {
        const Collision2D::DGEO_C& record = m_results->geometricResults[static_cast<std::size_t>(i)];
        const int lines = Used(record.lineSegments, record.currentLineSegmentsNumber);
        for (int k = 0; k < lines; ++k)
            if (matches(record.lineSegments[static_cast<std::size_t>(k)], 1))
                return true;
        const int rounds = Used(record.circles, record.currentCirclesNumber);
        for (int k = 0; k < rounds; ++k)
            if (matches(record.circles[static_cast<std::size_t>(k)], 1))
                return true;
    }
    return false;
}

bool CollisionResultsHandle::IsMyCircleCollided(int myId) const
{
    // The four public queries only choose the shape kind and whether an other-side id filters; all
    // scanning is done in MyShapeCollided.
    return MyShapeCollided(true, myId, false, 0);
}

bool CollisionResultsHandle::IsMyCircleCollided(int myId, int otherId) const
{
    return MyShapeCollided(true, myId, true, otherId);
}

bool CollisionResultsHandle::IsMyLineSegmentCollided(int myId) const
{
    return MyShapeCollided(false, myId, false, 0);
}

bool CollisionResultsHandle::IsMyLineSegmentCollided(int myId, int otherId) const
{
    return MyShapeCollided(false, myId, true, otherId);
}

namespace {

bool MatchEntry(const Collision2D::TMAP_DATA_BASE& entry, int tile, int hotSpot, int cellX, int cellY, int side)
{
    // An entry passes only when every enabled criterion matches. The entry id is narrowed to
    // int8_t before it is compared with tile.
    if (tile != -1 && static_cast<int8_t>(entry.id) != tile)
        return false;
    if (hotSpot >= 0 && entry.hotSpotIndex != hotSpot)
        return false;
    if (cellX >= 0 && entry.cellX != cellX)
        return false;
    if (cellY >= 0 && entry.cellY != cellY)
        return false;
    if (side != 0 && entry.collisionSide != side)
        return false;
    return true;
}

template <class Entry>
bool Filter(const std::vector<Entry>& entries, int32_t count, int tile, int hotSpot, int cellX, int cellY, int side,
            int start, std::vector<uint8_t>& out)
{
    // out is cleared first, so each call reports only this scan. A start below 0 is taken as 0.
    // With count 3, start 1 and entries 1 and 2 matching, out becomes {1, 2}.
    out.clear();
    const int used = count < static_cast<int32_t>(entries.size()) ? count : static_cast<int>(entries.size());
    for (int i = start < 0 ? 0 : start; i < used; ++i)
        if (MatchEntry(entries[static_cast<std::size_t>(i)], tile, hotSpot, cellX, cellY, side))
            out.push_back(static_cast<uint8_t>(i));
    return !out.empty();
}

} // namespace

bool CollisionResultsHandle::GetTileMapNewEntries(int tile, int cellX, int cellY, int side, int record, int start,
                                                  std::vector<uint8_t>& out) const
{
    // Passes hot spot -1, so this form never filters on the hot spot.
    return GetTileMapNewEntriesAtHotSpot(tile, -1, cellX, cellY, side, record, start, out);
}

bool CollisionResultsHandle::GetTileMapStaticEntries(int tile, int cellX, int cellY, int side, int record, int start,
                                                     std::vector<uint8_t>& out) const
{
    // out is emptied before the record lookup, so an out-of-range record returns false with no
    // indices left over from an earlier call.
    out.clear();
    const Collision2D::TMAP_C* map = GetCollidedTileMapData(record);
    if (!map)
        return false;
    // Static entries are bounded by their own stored count, and the hot-spot criterion is switched
    // off.
    return Filter(map->staticEntries, map->currentStaticIdsNumber, tile, -1, cellX, cellY, side, start, out);
}

bool CollisionResultsHandle::GetTileMapNewEntriesAtHotSpot(int tile, int hotSpot, int cellX, int cellY, int side, int record,
                                                  int start, std::vector<uint8_t>& out) const
{
    out.clear();
    const Collision2D::TMAP_C* map = GetCollidedTileMapData(record);
    if (!map)
        return false;
    return Filter(map->newEntries, map->currentNewIdsNumber, tile, hotSpot, cellX, cellY, side, start, out);
}

bool CollisionResultsHandle::GetTileMapStaticEntriesAtHotSpot(int tile, int hotSpot, int cellX, int cellY, int record,
                                                     int start, std::vector<uint8_t>& out) const
{
    out.clear();
    const Collision2D::TMAP_C* map = GetCollidedTileMapData(record);
    if (!map)
        return false;
    // This form has no side parameter and passes 0, so side never filters static entries at a hot
    // spot.
    return Filter(map->staticEntries, map->currentStaticIdsNumber, tile, hotSpot, cellX, cellY, 0, start, out);
}

} // namespace Quillworks
