/*
 * Implements a collision layer's slot storage for four kinds of object. Each kind sits in a
 * pointer array indexed by slot, slot 0 is left empty, and a count gives the next unused slot.
 * AddObject dispatches by kind to a Store method, which assigns a slot and makes the id. Static
 * circles and segments are also listed in the grid cells they touch. CloneObject stores a Clone of
 * an existing object the same way. Removal deletes the object, nulls its slot and puts the slot on
 * a free list. Of the Store methods, only StoreDynamicObject takes slots back from a free list.
 */
#include "collision/Collision_CollisionLayer.h"

#include <algorithm>
#include <cmath>

#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "collision/Collision_Utilities.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

// Shared by every layer: each default-constructed layer takes the current value and then
// increments it. ForReading layers leave it untouched.
uint8_t CollisionLayer::layerIdCounter = 0;

namespace {

// Growth steps: the dynamic object array grows 25 slots at a time, the other kinds 10.
constexpr int32_t kDynamicStep = 25;
constexpr int32_t kOtherStep = 10;

// Makes room for `slot` in an array that grows by `step`.
template <class T>
void EnsureSlot(std::vector<T*>& array, int32_t slot, int32_t step)
{
    // Grows in whole steps until the slot fits; e.g. size 10 and slot 23 grow to 20 and then to
    // 30.
    while (int32_t(array.size()) <= slot)
        array.resize(array.size() + size_t(step), nullptr);
}

// After a store at `slot` the count is slot + 1; the array grows by `step`
// once the count reaches its length.
template <class T>
void CountStored(std::vector<T*>& array, int32_t& count, int32_t step)
{
    // E.g. with an array of 10, storing slot 9 makes the count 10, and the array grows to 20. The
    // array therefore stays longer than the count, and the next slot already exists.
    ++count;
    if (count >= int32_t(array.size()))
        array.resize(array.size() + size_t(step), nullptr);
}

// Stores a static shape in the next slot of its kind, which becomes its id;
// `insert` files it in the grid. False when the kind's id range is full.
template <class Shape, class Insert>
bool StoreInNextSlot(std::vector<Shape*>& array, int32_t& count, int32_t maxSlot, Shape* shape,
                     Insert insert)
{
    // Static shapes only ever take the next unused slot; their free lists are not read here.
    const int32_t slot = count;
    if (slot > maxSlot)
        return false;
    EnsureSlot(array, slot, kOtherStep);
    array[size_t(slot)] = shape;
    shape->SetId(uint32_t(slot));
    insert(slot);
    // The count advances only after the store and the grid insert, so a refused shape leaves it
    // unchanged.
    CountStored(array, count, kOtherStep);
    return true;
}

template <class T>
T* SlotOf(const std::vector<T*>& array, int32_t count, int32_t slot)
{
    // Slot 0 is never filled and slots at or past the count never were. The size check covers a
    // layer made for reading, whose arrays are still empty.
    if (slot < 1 || slot >= count || size_t(slot) >= array.size())
        return nullptr;
    return array[size_t(slot)];
}

template <class T>
void DeleteEach(std::vector<T*>& array)
{
    // Taken by reference so each entry is nulled in place; a second pass then deletes only nulls,
    // which delete ignores.
    for (T*& p : array) {
        delete p;
        p = nullptr;
    }
}

// Deletes the object in `slot` and puts the slot on the free list.
template <class T>
void FreeSlot(std::vector<T*>& array, int32_t slot, std::vector<int32_t>& freeSlots)
{
    // The caller checks through a Get method first that the slot holds an object.
    delete array[size_t(slot)];
    array[size_t(slot)] = nullptr;
    freeSlots.push_back(slot);
}

// Deletes every shape of one static kind. No array and no slots are left, so
// the destructor and any later walk find nothing to delete twice.
template <class T>
void DeleteKind(std::vector<T*>& array, int32_t& count, std::vector<int32_t>& freeSlots,
                std::vector<T*>& marked)
{
    DeleteEach(array);
    std::vector<T*>().swap(array);
    // With the count back at 1 and the array empty, the next shape takes slot 1, and EnsureSlot
    // regrows the array.
    count = 1;
    freeSlots.clear();
    marked.clear();
}

// Stores a copy of `source` through `store`; a copy the store refuses is
// deleted again.
template <class T, class Store>
CollisionId StoreCopy(const T* source, Store store)
{
    if (!source)
        return 0;
    auto* copy = source->Clone();
    if (!copy)
        return 0;
    const CollisionId result = store(copy);
    // A store that returns 0 did not take the copy, so it is deleted here; otherwise no one would
    // own it.
    if (!result)
        delete copy;
    return result;
}

// Empties one list of every cell, so the grid forgets the old slots.
void ClearEveryCell(CollisionGrid& grid, void (CollisionGrid::*clear)(int32_t, int32_t))
{
    // Skipped for a grid without cells, since there are no cell lists to clear.
    if (grid.HasCells())
        for (int32_t c = 0; c < grid.GetColumns(); ++c)
            for (int32_t r = 0; r < grid.GetRows(); ++r)
                (grid.*clear)(c, r);
}

} // namespace

// Each array starts at one growth step, and the counts start at 1 because slot 0 is reserved.
CollisionLayer::CollisionLayer()
    : dynamicObjectArray(kDynamicStep, nullptr), staticCircleArray(kOtherStep, nullptr),
      staticLineSegmentArray(kOtherStep, nullptr), tileMapArray(kOtherStep, nullptr),
      dynamicObjectCount(1), staticCircleCount(1), staticLineSegmentCount(1), tileMapCount(1),
      id(layerIdCounter++)
{
    // Init takes rows before columns, so this grid has 4 rows and 6 columns.
    grid.Init(Math::Point2D(0.0f, 0.0f), 640, 480, 4, 6, 100);
}

// Arrays stay empty until Read fills them, and the shared id counter is not advanced.
CollisionLayer::CollisionLayer(ForReading)
    : dynamicObjectCount(1), staticCircleCount(1), staticLineSegmentCount(1), tileMapCount(1),
      id(0)
{
}

CollisionLayer::~CollisionLayer()
{
    Core::ScriptObjectRegistry::Forget(this);
    DeleteAll();
}

void CollisionLayer::DeleteAll()
{
    DeleteEach(dynamicObjectArray);
    DeleteEach(staticCircleArray);
    DeleteEach(staticLineSegmentArray);
    DeleteEach(tileMapArray);
    // The marked lists only point into the arrays just emptied, so they are emptied too.
    markedCircles.clear();
    markedLineSegments.clear();
}

DynamicObjectBase* CollisionLayer::GetDynamicObject(int32_t slot) const
{
    return SlotOf(dynamicObjectArray, dynamicObjectCount, slot);
}

StaticCollisionCircle* CollisionLayer::GetStaticCircle(int32_t slot) const
{
    return SlotOf(staticCircleArray, staticCircleCount, slot);
}

StaticCollisionLineSegment* CollisionLayer::GetStaticLineSegment(int32_t slot) const
{
    return SlotOf(staticLineSegmentArray, staticLineSegmentCount, slot);
}

TileMap* CollisionLayer::GetTileMap(int32_t slot) const
{
    return SlotOf(tileMapArray, tileMapCount, slot);
}

StaticCollisionCircle* const* CollisionLayer::GetStaticCircleArray() const
{
    // Null rather than data() of an empty vector, e.g. for a layer made for reading before Read.
    return staticCircleArray.empty() ? nullptr : staticCircleArray.data();
}

StaticCollisionLineSegment* const* CollisionLayer::GetStaticLineSegmentArray() const
{
    return staticLineSegmentArray.empty() ? nullptr : staticLineSegmentArray.data();
}

// ---- adding ----

CollisionId CollisionLayer::StoreDynamicObject(DynamicObjectBase* o, const Math::Point2D& p)
{
    int32_t slot;
    if (!freeDynamicObjectSlots.empty()) {
        // The oldest freed slot is taken first. It lies below the count, so the count does not
        // change.
        slot = freeDynamicObjectSlots.front();
        freeDynamicObjectSlots.erase(freeDynamicObjectSlots.begin());
        dynamicObjectArray[size_t(slot)] = o;
    } else {
        slot = dynamicObjectCount;
        // Beyond this slot the id would run past 16 bits into the z byte.
        if (slot > kMaxDynamicObjectSlot)
            return 0;
        // E.g. the first 24 stores use slots 1 to 24; storing slot 24 makes the count 25, and
        // CountStored grows the array from 25 to 50 before slot 25 is needed.
        EnsureSlot(dynamicObjectArray, slot, kDynamicStep);
        dynamicObjectArray[size_t(slot)] = o;
        CountStored(dynamicObjectArray, dynamicObjectCount, kDynamicStep);
    }
    o->index = slot;
    o->SetPosition(p);
    return o->CollisionIdIn(id);
}

CollisionId CollisionLayer::StoreStaticCircle(StaticCollisionCircle* c)
{
    // Beyond the last slot the id would name a static line segment.
    if (!StoreInNextSlot(staticCircleArray, staticCircleCount, kMaxStaticCircleSlot, c,
                         [&](int32_t slot) { InsertStaticCircle(c, slot); }))
        return 0;
    return c->CollisionIdIn(id);
}

CollisionId CollisionLayer::StoreStaticLineSegment(StaticCollisionLineSegment* s)
{
    if (!StoreInNextSlot(staticLineSegmentArray, staticLineSegmentCount, kMaxStaticLineSegmentSlot,
                         s, [&](int32_t slot) { InsertStaticLineSegment(s, slot); }))
        return 0;
    return s->CollisionIdIn(id);
}

CollisionId CollisionLayer::StoreTileMap(TileMap* m, const Math::Point2D& p)
{
    // Tile maps, too, take only the next unused slot; freeTileMapSlots is not read here.
    const int32_t slot = tileMapCount;
    if (slot > kMaxTileMapSlot)
        return 0;
    EnsureSlot(tileMapArray, slot, kOtherStep);
    tileMapArray[size_t(slot)] = m;
    m->SetIndex(slot);
    m->SetPosition(p);
    CountStored(tileMapArray, tileMapCount, kOtherStep);
    return m->CollisionIdIn(id);
}

CollisionId CollisionLayer::AddObject(MainCollisionObject* object, const Math::Point2D& position)
{
    if (!object)
        return 0;
    // The static_cast relies on the kind field matching the object's real class.
    switch (object->kind) {
    case KIND_DYNAMIC_OBJECT:
        return StoreDynamicObject(static_cast<DynamicObjectBase*>(object), position);
    case KIND_STATIC_CIRCLE:
        return StoreStaticCircle(static_cast<StaticCollisionCircle*>(object));
    case KIND_STATIC_LINE_SEGMENT:
        return StoreStaticLineSegment(static_cast<StaticCollisionLineSegment*>(object));
    case KIND_TILE_MAP:
        return StoreTileMap(static_cast<TileMap*>(object), position);
    default:
        // Kinds 1, 4 and 5 have no class: nothing is stored and no id made.
        return 0;
    }
}

CollisionId CollisionLayer::CloneObject(uint32_t indexPart, const Math::Point2D& position,
                                        Quillworks::GameObject* owner)
{
    // An invalid slot makes the Get call below return null, and StoreCopy then returns 0.
    const IndexPartTarget t = ResolveIndexPart(indexPart);
    switch (t.kind) {
    case KIND_STATIC_CIRCLE:
        return StoreCopy(GetStaticCircle(t.slot),
                         [&](StaticCollisionCircle* c) { return StoreStaticCircle(c); });
    case KIND_STATIC_LINE_SEGMENT:
        return StoreCopy(GetStaticLineSegment(t.slot),
                         [&](StaticCollisionLineSegment* l) { return StoreStaticLineSegment(l); });
    case KIND_TILE_MAP:
        return StoreCopy(GetTileMap(t.slot), [&](TileMap* m) {
            // Only tile maps and dynamic objects get the owner and position. Static copies keep
            // the source's geometry and ignore both.
            m->SetOwner(owner);
            return StoreTileMap(m, position);
        });
    case KIND_DYNAMIC_OBJECT:
        return StoreCopy(GetDynamicObject(t.slot), [&](DynamicObjectBase* o) {
            o->SetOwner(owner);
            return StoreDynamicObject(o, position);
        });
    default:
        // Slot 0, the ranges without objects and the reserved kinds copy nothing.
        return 0;
    }
}

// ---- removing ----

void CollisionLayer::RemoveDynamicObject(int32_t slot)
{
    // The Get check rejects slot 0, slots out of range and slots already freed, so no slot reaches
    // the free list twice.
    if (GetDynamicObject(slot))
        FreeSlot(dynamicObjectArray, slot, freeDynamicObjectSlots);
}

void CollisionLayer::RemoveStaticCircle(int32_t slot)
{
    StaticCollisionCircle* c = GetStaticCircle(slot);
    if (!c)
        return;
    // The shape leaves the marked list before it is deleted, so the next walk does not clear a
    // flag on freed memory.
    markedCircles.erase(std::remove(markedCircles.begin(), markedCircles.end(), c), markedCircles.end());
    FreeSlot(staticCircleArray, slot, freeStaticCircleSlots);
}

void CollisionLayer::RemoveStaticLineSegment(int32_t slot)
{
    StaticCollisionLineSegment* s = GetStaticLineSegment(slot);
    if (!s)
        return;
    markedLineSegments.erase(std::remove(markedLineSegments.begin(), markedLineSegments.end(), s),
                             markedLineSegments.end());
    FreeSlot(staticLineSegmentArray, slot, freeStaticLineSegmentSlots);
}

void CollisionLayer::RemoveTileMap(int32_t slot)
{
    if (GetTileMap(slot))
        FreeSlot(tileMapArray, slot, freeTileMapSlots);
}

void CollisionLayer::RemoveStaticCircles()
{
    DeleteKind(staticCircleArray, staticCircleCount, freeStaticCircleSlots, markedCircles);
    // The cells are emptied as well, because the count restarts at 1 and new circles would reuse
    // the slot numbers the cells still name.
    ClearEveryCell(grid, &CollisionGrid::ClearStaticCircles);
}

void CollisionLayer::RemoveStaticLineSegments()
{
    DeleteKind(staticLineSegmentArray, staticLineSegmentCount, freeStaticLineSegmentSlots,
               markedLineSegments);
    ClearEveryCell(grid, &CollisionGrid::ClearStaticLineSegments);
}

void CollisionLayer::SetGrid(const Math::Point2D& origin, int32_t width, int32_t height,
                             int32_t rows, int32_t columns, int32_t cellSize)
{
    // Init drops every cell list, and static shapes already stored are not listed again in the new
    // cells.
    grid.Init(origin, width, height, rows, columns, cellSize);
}

// ---- listing static shapes in the grid ----

void CollisionLayer::InsertStaticCircle(StaticCollisionCircle* circle, int32_t slot)
{
    // Without geometry or cells, the shape keeps its slot but is listed in no cell.
    if (!circle->circle || !grid.HasCells())
        return;
    const Math::Point2D& o = grid.GetOrigin();
    // Grid-local coordinates, to match the cells, which start at the grid's origin.
    const float cx = circle->circle->center.x - o.x;
    const float cy = circle->circle->center.y - o.y;
    const float r = circle->circle->radius;
    const float s = grid.GetCellSize();
    int32_t prevColumn = -1, prevRow = -1;
    // One sample per degree along the rim.
    int guard = 0;
    // 6.2831853 is two pi and 0.017453292 is one degree in radians. The guard caps the loop at 400
    // passes however the float sum drifts.
    for (float a = 0.0f; a < 6.2831853f && guard < 400; a += 0.017453292f, ++guard) {
        // Adding 0.5 before truncating rounds a non-negative coordinate to the nearest whole unit;
        // e.g. a centre (150, 50) with radius 30 at angle 0 gives x = 180, column 1, row 0 for
        // cell size 100.
        const int32_t x = TruncToInt(cx + std::cos(a) * r + 0.5f);
        const int32_t column = TruncToInt(float(x) / s);
        const int32_t y = TruncToInt(cy + std::sin(a) * r + 0.5f);
        const int32_t row = TruncToInt(float(y) / s);
        // Consecutive samples in the same cell are skipped. A cell met again later is caught by
        // the grid's duplicate check, and cells off the grid are clamped to its border.
        if (column != prevColumn || row != prevRow) {
            prevColumn = column;
            prevRow = row;
            grid.AddStaticCircle(column, row, slot);
        }
    }
}

void CollisionLayer::InsertStaticLineSegment(StaticCollisionLineSegment* segment, int32_t slot)
{
    if (!segment->lineSegment || !grid.HasCells())
        return;
    const Math::Point2D& o = grid.GetOrigin();
    const Math::Point2D p1(segment->lineSegment->A.x - o.x, segment->lineSegment->A.y - o.y);
    const Math::Point2D p2(segment->lineSegment->B.x - o.x, segment->lineSegment->B.y - o.y);
    const float s = grid.GetCellSize();
    // The endpoints' cells bound the search; e.g. with cell size 100, A (30, 250) and B (180, 20)
    // give columns 0 to 1 and rows 0 to 2, six candidate cells.
    int32_t c1 = TruncToInt(p1.x / s), c2 = TruncToInt(p2.x / s);
    int32_t r1 = TruncToInt(p1.y / s), r2 = TruncToInt(p2.y / s);
    if (c1 > c2) std::swap(c1, c2);
    if (r1 > r2) std::swap(r1, r2);
    if (c1 < 0) c1 = 0;
    if (r1 < 0) r1 = 0;
    // A segment whose columns or rows all lie at or beyond the grid's count ends with the low
    // bound above the high one, and the loop lists nothing.
    if (c2 >= grid.GetColumns()) c2 = grid.GetColumns() - 1;
    if (r2 >= grid.GetRows()) r2 = grid.GetRows() - 1;
    const Math::LineSegment2D local(p1, p2);
    // Bounds are inclusive, so an endpoint on a shared edge counts for both cells.
    auto inCell = [&](const Math::Point2D& p, float left, float right, float bottom, float top) {
        return left <= p.x && p.x <= right && bottom <= p.y && p.y <= top;
    };
    auto crosses = [&](const Math::LineSegment2D& edge) {
        const Math::Classification k = Math::ClassifySegments(local, edge);
        return k == Math::INTERSECTING || k == Math::OVERLAPPING;
    };
    auto crossesCell = [&](const CellEdges& e) {
        return crosses(e.topEdge) || crosses(e.leftEdge) || crosses(e.rightEdge) || crosses(e.bottomEdge);
    };
    for (int32_t c = c1; c <= c2; ++c)
        for (int32_t r = r1; r <= r2; ++r) {
            const float left = float(c) * s, right = float(c + 1) * s;
            const float bottom = float(r) * s, top = float(r + 1) * s;
            // A cell is listed when it holds an endpoint or the segment crosses one of its edges.
            // A segment passing right through a cell must cross its edges. Both the edges and the
            // segment are in grid-local coordinates.
            if (inCell(p1, left, right, bottom, top) || inCell(p2, left, right, bottom, top) ||
                crossesCell(grid.Edges(c, r)))
                grid.AddStaticLineSegment(c, r, slot);
        }
}

} // namespace Collision2D
