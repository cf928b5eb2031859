// The per-frame collision pass of a layer.
#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"

namespace Collision2D {

void CollisionLayer::Update(float dt)
{
    // 1. Every object works out its motion and frame.
    for (int32_t i = 1; i < dynamicObjectCount; ++i)
        if (DynamicObjectBase* o = dynamicObjectArray[size_t(i)])
            o->Update();

    // 2. Tile animations and world rectangles.
    for (int32_t i = 1; i < tileMapCount; ++i)
        if (TileMap* m = tileMapArray[size_t(i)])
            m->Update(dt);

    // With no grid cells, the pass stops after the object and tile-map updates. PostUpdate is
    // skipped too, so each object's old pose is not advanced.
    if (!grid.HasCells())
        return;

    // 3, 4. The grid takes the swept rectangles, in slot order.
    grid.ClearAllDynamicObjects();
    for (int32_t i = 1; i < dynamicObjectCount; ++i) {
        DynamicObjectBase* o = dynamicObjectArray[size_t(i)];
        // Objects without a frame stay out of the grid, and their cell range keeps its earlier
        // values.
        if (!o || !o->currentCollisionFrame)
            continue;
        const QuillRect& s = o->sweptBoundingRectangle;
        // The left-bottom corner gives the first cell and the right-top corner the last. The
        // object then goes into every cell between them; for example, columns 2 to 3 on row 5
        // means two cells.
        grid.WorldToCell(s.left, s.bottom, o->firstCellColumn, o->firstCellRow);
        grid.WorldToCell(s.right, s.top, o->lastCellColumn, o->lastCellRow);
        for (int32_t c = o->firstCellColumn; c <= o->lastCellColumn; ++c)
            for (int32_t r = o->firstCellRow; r <= o->lastCellRow; ++r)
                grid.AddDynamicObject(c, r, i);
    }

    // 5. Pairing: each pair goes to one holder, once; cells in grid order
    // (column by column), skipping the empty ones.
    for (int32_t index : grid.DynamicCells()) {
        const SlotList& list = grid.CellAt(index).dynamicObjects;
        const int32_t n = list.Count();
        for (int32_t k = 0; k < n; ++k) {
            // No null check is needed here: the grid holds only slots that were added from
            // non-null objects above.
            DynamicObjectBase* a = dynamicObjectArray[size_t(list[k])];
            for (int32_t l = k + 1; l < n; ++l) {
                DynamicObjectBase* b = dynamicObjectArray[size_t(list[l])];
                // Only a's filter is checked against b's z; b's filter for a's z is not consulted.
                if (!a->GetCanCollid(b->zCollision))
                    continue;
                if (!RectsOverlap(a->sweptBoundingRectangle, b->sweptBoundingRectangle))
                    continue;
                // A moving object holds the pair first, then an idle one with updateOnIdle. For
                // example, if a is idle and b is moving, b gets a as a candidate. Two idle objects
                // without updateOnIdle produce no candidate at all. An object sharing several
                // cells with another is offered again, but AddCandidate drops the repeats.
                if (a->moving)
                    a->AddCandidate(list[l]);
                else if (b->moving)
                    b->AddCandidate(list[k]);
                else if (a->updateOnIdle)
                    a->AddCandidate(list[l]);
                else if (b->updateOnIdle)
                    b->AddCandidate(list[k]);
            }
        }
    }

    // 6. Dynamic pairs.
    for (int32_t i = 1; i < dynamicObjectCount; ++i) {
        DynamicObjectBase* h = dynamicObjectArray[size_t(i)];
        if (!h || !h->currentCollisionFrame)
            continue;
        for (int32_t k = 0; k < h->currentCandidatesNumber; ++k) {
            DynamicObjectBase* other = GetDynamicObject(h->candidates[size_t(k)]);
            // A candidate slot that no longer holds an object is skipped.
            if (!other)
                continue;
            // Type 0 always uses the rectangle test. Type 1 uses the rectangle test against a type
            // 0 partner and the geometric test otherwise. Any other type runs no dynamic test.
            if (h->collisionType == 0)
                h->CheckRectangleCollision(*other, id);
            else if (h->collisionType == 1) {
                if (other->collisionType == 0)
                    h->CheckRectangleCollision(*other, id);
                else
                    h->CheckGeometricCollision(*other, id);
            }
        }
    }

    // 7. Static shapes, then tile maps.
    bool firstWalk = true;
    for (int32_t i = 1; i < dynamicObjectCount; ++i) {
        DynamicObjectBase* o = dynamicObjectArray[size_t(i)];
        if (!o || !o->currentCollisionFrame)
            continue;
        // Objects that are neither moving nor set to update on idle skip the static shapes, but
        // they still go through the tile-map loop below.
        if (o->moving || o->updateOnIdle) {
            // The full clear runs only if at least one object walks the static shapes in this
            // pass.
            if (firstWalk) {
                // Flags left from before this pass are cleared once; later
                // walks clear only what the walk before them marked.
                for (int32_t s = 1; s < staticCircleCount; ++s)
                    if (StaticCollisionCircle* sc = staticCircleArray[size_t(s)])
                        sc->testedThisFrame = false;
                for (int32_t s = 1; s < staticLineSegmentCount; ++s)
                    if (StaticCollisionLineSegment* sl = staticLineSegmentArray[size_t(s)])
                        sl->testedThisFrame = false;
                markedCircles.clear();
                markedLineSegments.clear();
                firstWalk = false;
            }
            // moving picks the swept test; otherwise the idle test runs.
            StaticStep(*o, o->moving);
        }
        for (int32_t m = 1; m < tileMapCount; ++m) {
            TileMap* map = tileMapArray[size_t(m)];
            if (!map || !o->GetCanCollid(map->GetZCollision()))
                continue;
            // A tile map is tested only when its current rectangle overlaps the object's swept
            // rectangle.
            if (RectsOverlap(map->GetCurrentBoundingRectangle(), o->sweptBoundingRectangle))
                map->TestDynamicObject(o, id);
        }
    }

    // 8. The current pose becomes the old one.
    for (int32_t i = 1; i < dynamicObjectCount; ++i) {
        DynamicObjectBase* o = dynamicObjectArray[size_t(i)];
        // Only objects that took part in the pass move their current pose into the old one.
        if (o && o->currentCollisionFrame)
            o->PostUpdate();
    }
}

void CollisionLayer::StaticStep(DynamicObjectBase& o, bool moving)
{
    // The flags set by the previous object's walk are undone first, so every shape is available
    // again for this object.
    for (StaticCollisionCircle* sc : markedCircles)
        sc->testedThisFrame = false;
    for (StaticCollisionLineSegment* sl : markedLineSegments)
        sl->testedThisFrame = false;
    markedCircles.clear();
    markedLineSegments.clear();

    // Objects of type 0 run no static test but still mark the shapes they reach.
    const bool tests = o.collisionType != 0;
    // A shape listed in several cells is tested once per walk.
    auto testOnce = [&](auto* shape, auto movingTest, auto idleTest, auto& marked) {
        if (!shape || shape->testedThisFrame || !o.GetCanCollid(shape->zCollision))
            return;
        // The member-function pointer is chosen per call: the swept test when moving, the idle
        // test otherwise.
        if (tests)
            (o.*(moving ? movingTest : idleTest))(*shape, id);
        shape->testedThisFrame = true;
        marked.push_back(shape);
    };
    // The cell range was set for this object in this same pass, since StaticStep runs only for
    // objects that have a frame.
    for (int32_t c = o.firstCellColumn; c <= o.lastCellColumn; ++c)
        for (int32_t r = o.firstCellRow; r <= o.lastCellRow; ++r) {
            const GridCell& cell = grid.Cell(c, r);
            for (int32_t k = 0; k < cell.staticCircles.Count(); ++k)
                testOnce(GetStaticCircle(cell.staticCircles[k]), &DynamicObjectBase::CheckStaticCircle,
                         &DynamicObjectBase::CheckStaticCircleIdle, markedCircles);
            for (int32_t k = 0; k < cell.staticLineSegments.Count(); ++k)
                testOnce(GetStaticLineSegment(cell.staticLineSegments[k]),
                         &DynamicObjectBase::CheckStaticLineSegment,
                         &DynamicObjectBase::CheckStaticLineSegmentIdle, markedLineSegments);
        }
}

} // namespace Collision2D
