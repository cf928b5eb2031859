/*
 * Holds up to 256 collision layers and routes every per-object call to the right one: a collision
 * id is decoded into a layer byte and an index part, which resolves to an object kind and a slot
 * within that layer. Each getter or setter resolves the id afresh and acts only when the kind
 * matches, so an unknown id or the wrong kind does nothing and returns null, 0 or false. Clear
 * empties the layers and restarts the layer, circle, segment and tile map counters, so ids made
 * after it start over. Read appends layers from a file and renumbers them to their positions.
 */
#include "collision/Collision_CollisionEngine.h"

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObjectBase.h"
#include "collision/Collision_FileIO.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_StaticShapes.h"
#include "collision/Collision_TileMap.h"
#include "core/Core_File.h"
#include "core/Core_ScriptObjectRegistry.h"

namespace Collision2D {

// Shared by all engines; SetMaximumInterpolationValue changes it for every one.
int32_t CollisionEngine::maximumInterpolationValue = 20;

CollisionEngine::CollisionEngine() {}

CollisionEngine::~CollisionEngine()
{
    Core::ScriptObjectRegistry::Forget(this);
    // Clear also restarts the shared id counters, so destroying an engine restarts ids for any
    // that follow.
    Clear();
}

void CollisionEngine::Clear()
{
    // The layers are owned through the list, so clearing it deletes them.
    layers.clear();
    CollisionLayer::ResetLayerIdCounter();
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    TileMap::ResetIndexCounter();
}

// Returns the index of the new layer, or the last index when the list is full.
uint32_t CollisionEngine::AddLayer()
{
    // Layer ids are bytes: a 257th layer could not be told apart.
    if (layers.size() >= 256)
        return uint32_t(layers.size() - 1);
    // Example: with 255 layers this adds one and returns 255; with 256 it adds none and still
    // returns 255.
    layers.emplace_back(new CollisionLayer());
    return uint32_t(layers.size() - 1);
}

CollisionLayer* CollisionEngine::GetLayer(uint32_t index) const
{
    // An index past the end gives null; every caller below relies on that check.
    return index < layers.size() ? layers[index].get() : nullptr;
}

void CollisionEngine::SetLayerGrid(uint32_t layerIndex, const Math::Point2D& origin, int32_t width,
                                   int32_t height, int32_t cellSize)
{
    // An unknown layer index leaves everything unchanged.
    CollisionLayer* layer = GetLayer(layerIndex);
    if (!layer)
        return;
    // Cells are never smaller than 50 units.
    if (cellSize < 50)
        cellSize = 50;
    // Each count gets one more cell for the remainder of the division. Example: width 1000, height
    // 500, cell 100 gives 6 rows and 11 columns; a height of -200 with cell 50 gives -3 rows,
    // raised to 1.
    int32_t rows = height / cellSize + 1;
    int32_t columns = width / cellSize + 1;
    if (rows < 1) rows = 1;
    if (columns < 1) columns = 1;
    layer->SetGrid(origin, width, height, rows, columns, cellSize);
}

const CollisionGrid* CollisionEngine::GetLayerGrid(uint32_t layerIndex) const
{
    const CollisionLayer* layer = GetLayer(layerIndex);
    // Null when the layer does not exist.
    return layer ? &layer->GetGrid() : nullptr;
}

void CollisionEngine::Update(float dt)
{
    // Layers are updated in index order.
    for (auto& layer : layers)
        layer->Update(dt);
}

void CollisionEngine::Write(Core::File& file) const
{
    // The layer count is written as an unsigned 32-bit value, then each layer in order.
    FileIO::PutU32(file, uint32_t(layers.size()));
    for (const auto& layer : layers)
        layer->Write(file);
}

bool CollisionEngine::Read(Core::File& file)
{
    uint32_t n = 0;
    // The read fails before any layer is made when the new total would pass 256.
    if (!FileIO::GetU32(file, n) || layers.size() + n > 256)
        return false;
    // Layers are read into a separate list first: if one fails they are freed here and the
    // engine's layers are left as they were.
    std::vector<std::unique_ptr<CollisionLayer>> read;
    for (uint32_t i = 0; i < n; ++i) {
        std::unique_ptr<CollisionLayer> layer(new CollisionLayer(CollisionLayer::ForReading()));
        if (!layer->Read(file))
            return false;
        read.push_back(std::move(layer));
    }
    // A layer's id is its position: ids it makes must lead back to it.
    for (auto& layer : read) {
        // Example: with 2 layers already present, 3 read layers get ids 2, 3 and 4.
        layer->SetId(uint8_t(layers.size()));
        layers.push_back(std::move(layer));
    }
    // The counter is set to the count, so the next new layer takes the id after the last one (5 in
    // the example).
    CollisionLayer::SetLayerIdCounter(uint8_t(layers.size()));
    return true;
}

// ---- objects ----

namespace {

// Where an id leads: the layer, the object kind and the slot within that kind's list.
struct Target {
    // Null when the id matched nothing; only then is kind KIND_UNSET.
    CollisionLayer* layer;
    int32_t kind;
    int32_t slot;
};

} // namespace

static Target Resolve(const std::vector<std::unique_ptr<CollisionLayer>>& layers, CollisionId id)
{
    uint32_t indexPart = 0;
    uint8_t layerId = 0, z = 0;
    // The z part is decoded but plays no part in the lookup.
    DecodeCollisionId(id, indexPart, layerId, z);
    Target t{nullptr, KIND_UNSET, 0};
    // A layer byte past the end of the list gives KIND_UNSET.
    if (layerId >= layers.size())
        return t;
    // The index part alone gives the kind and slot; the layer is chosen only once it is valid.
    const IndexPartTarget p = ResolveIndexPart(indexPart);
    if (p.kind == KIND_UNSET)
        return t;
    t.layer = layers[layerId].get();
    t.kind = p.kind;
    t.slot = p.slot;
    return t;
}

CollisionId CollisionEngine::AddObject(MainCollisionObject* object, uint8_t layerIndex,
                                       const Math::Point2D& position)
{
    CollisionLayer* layer = GetLayer(layerIndex);
    // Id 0 is returned when the layer does not exist.
    return layer ? layer->AddObject(object, position) : 0;
}

CollisionId CollisionEngine::CloneObject(CollisionId id, const Math::Point2D& position,
                                         Quillworks::GameObject* owner)
{
    uint32_t indexPart = 0;
    uint8_t layerId = 0, z = 0;
    // Only the layer byte is used for the lookup; the index part is passed on for the layer to
    // resolve.
    DecodeCollisionId(id, indexPart, layerId, z);
    CollisionLayer* layer = GetLayer(layerId);
    // 0 when the layer byte names no layer.
    return layer ? layer->CloneObject(indexPart, position, owner) : 0;
}

void CollisionEngine::RemoveObject(CollisionId id)
{
    const Target t = Resolve(layers, id);
    // An id that resolves to nothing, or to any other kind, is ignored.
    switch (t.kind) {
    case KIND_STATIC_CIRCLE: t.layer->RemoveStaticCircle(t.slot); break;
    case KIND_STATIC_LINE_SEGMENT: t.layer->RemoveStaticLineSegment(t.slot); break;
    case KIND_TILE_MAP: t.layer->RemoveTileMap(t.slot); break;
    case KIND_DYNAMIC_OBJECT: t.layer->RemoveDynamicObject(t.slot); break;
    default: break;
    }
}

void CollisionEngine::RemoveStaticObjects(uint8_t layerIndex)
{
    // Only the static circles and line segments go; tile maps and dynamic objects stay.
    if (CollisionLayer* layer = GetLayer(layerIndex)) {
        layer->RemoveStaticCircles();
        layer->RemoveStaticLineSegments();
    }
}

MainCollisionObject* CollisionEngine::GetCollisionObject(CollisionId id) const
{
    // One switch covers every kind, so the result is whichever object the id leads to, or null.
    const Target t = Resolve(layers, id);
    switch (t.kind) {
    case KIND_STATIC_CIRCLE: return t.layer->GetStaticCircle(t.slot);
    case KIND_STATIC_LINE_SEGMENT: return t.layer->GetStaticLineSegment(t.slot);
    case KIND_TILE_MAP: return t.layer->GetTileMap(t.slot);
    case KIND_DYNAMIC_OBJECT: return t.layer->GetDynamicObject(t.slot);
    default: return nullptr;
    }
}

DynamicObjectBase* CollisionEngine::GetDynamicObject(CollisionId id) const
{
    const Target t = Resolve(layers, id);
    // Null for an id of any other kind, even when it leads to a real object.
    return t.kind == KIND_DYNAMIC_OBJECT ? t.layer->GetDynamicObject(t.slot) : nullptr;
}

TileMap* CollisionEngine::GetTileMap(CollisionId id) const
{
    const Target t = Resolve(layers, id);
    return t.kind == KIND_TILE_MAP ? t.layer->GetTileMap(t.slot) : nullptr;
}

StaticCollisionCircle* CollisionEngine::GetStaticCircle(CollisionId id) const
{
    const Target t = Resolve(layers, id);
    return t.kind == KIND_STATIC_CIRCLE ? t.layer->GetStaticCircle(t.slot) : nullptr;
}

StaticCollisionLineSegment* CollisionEngine::GetStaticLineSegment(CollisionId id) const
{
    const Target t = Resolve(layers, id);
    return t.kind == KIND_STATIC_LINE_SEGMENT ? t.layer->GetStaticLineSegment(t.slot) : nullptr;
}

CollisionResults* CollisionEngine::GetResults(CollisionId id) const
{
    // Only dynamic objects have results.
    DynamicObjectBase* o = GetDynamicObject(id);
    return o ? o->GetResults() : nullptr;
}

bool CollisionEngine::ObjectInCollision(CollisionId id) const
{
    const CollisionResults* r = GetResults(id);
    // False both for an unknown id and for an object with no results.
    return r && r->HasAny();
}

void CollisionEngine::ClearResults(CollisionId id)
{
    // Does nothing for an id that is not a dynamic object.
    if (CollisionResults* r = GetResults(id))
        r->Clear();
}

void CollisionEngine::SetObjectPosition(CollisionId id, const Math::Point2D& p)
{
    // A dynamic object is tried first, then a tile map; other kinds are not moved.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetPosition(p);
    else if (TileMap* m = GetTileMap(id))
        m->SetPosition(p);
}

void CollisionEngine::SetObjectPosition(CollisionId id, float x, float y)
{
    // For a tile map this version uses SetPositionDirect, where the point version above calls
    // SetPosition.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetPosition(Math::Point2D(x, y));
    else if (TileMap* m = GetTileMap(id))
        m->SetPositionDirect(x, y);
}

void CollisionEngine::SetObjectOldPosition(CollisionId id, const Math::Point2D& p)
{
    // Only dynamic objects keep an old position here; other kinds are ignored.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetOldPosition(p);
}

void CollisionEngine::SetObjectOrientation(CollisionId id, float degrees)
{
    // Orientation is in degrees, and only dynamic objects take it.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetOrientation(degrees);
}

void CollisionEngine::SetObjectOldOrientation(CollisionId id, float degrees)
{
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetOldOrientation(degrees);
}

void CollisionEngine::SetObjectCenter(CollisionId id, const Math::Point2D& c)
{
    // A tile map takes the center when the id is not a dynamic object.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetCenter(c);
    else if (TileMap* m = GetTileMap(id))
        m->SetCenter(c);
}

int32_t CollisionEngine::SetObjectZCollision(CollisionId id, uint8_t z)
{
    // Each kind is tried in turn; the value returned is what the object reports after the set, and
    // 0 when the id matches nothing.
    if (StaticCollisionCircle* c = GetStaticCircle(id)) {
        c->SetZCollision(z);
        return c->GetZCollision();
    }
    if (StaticCollisionLineSegment* s = GetStaticLineSegment(id)) {
        s->SetZCollision(z);
        return s->GetZCollision();
    }
    if (TileMap* m = GetTileMap(id)) {
        m->SetZCollision(z);
        return m->GetZCollision();
    }
    if (DynamicObjectBase* o = GetDynamicObject(id)) {
        o->SetZCollision(z);
        return o->GetZCollision();
    }
    return 0;
}

void CollisionEngine::SetDynamicObjectCanCollid(CollisionId id, uint8_t z, bool value)
{
    // Per z level; ignored when the id is not a dynamic object.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetCanCollid(z, value);
}

bool CollisionEngine::GetDynamicObjectCanCollid(CollisionId id, uint8_t z) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // False for an unknown id as well as for a level that is off.
    return o && o->GetCanCollid(z);
}

void CollisionEngine::SetDynamicObjectCollisionType(CollisionId id, uint8_t type)
{
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetCollisionType(type);
}

uint8_t CollisionEngine::GetDynamicObjectCollisionType(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // 0 when the id is not a dynamic object.
    return o ? o->GetCollisionType() : 0;
}

void CollisionEngine::SetDynamicObjectUpdateOnIdle(CollisionId id, bool value)
{
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetUpdateOnIdle(value);
}

bool CollisionEngine::GetDynamicObjectUpdateOnIdle(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // False when no dynamic object matches.
    return o && o->GetUpdateOnIdle();
}

void CollisionEngine::SetDynamicObjectCollisionThickness(CollisionId id, float value)
{
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetCollisionThickness(value);
}

float CollisionEngine::GetDynamicObjectCollisionThickness(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // 0.0 when no dynamic object matches.
    return o ? o->GetCollisionThickness() : 0.0f;
}

void CollisionEngine::SetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id, bool value)
{
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetBoundingRectangleCheckingTileMap(value);
}

bool CollisionEngine::GetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // False for ids that are not dynamic objects.
    return o && o->GetBoundingRectangleCheckingTileMap();
}

void CollisionEngine::SetDynamicObjectCollisionActor(CollisionId id, CollisionActor* actor)
{
    // The actor is stored by pointer; the engine does not own it.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->SetCollisionActor(actor, 0, 0);
}

const std::vector<DynamicCollisionLineSegment*>*
CollisionEngine::GetDynamicObjectLineSegments(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // Null when there is no object or it has no current collision frame yet.
    return o && o->currentCollisionFrame ? &o->currentCollisionFrame->lineSegments : nullptr;
}

const std::vector<DynamicCollisionCircle*>* CollisionEngine::GetDynamicObjectCircles(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // Same rule as the line segments: the frame's own list, or null without a frame.
    return o && o->currentCollisionFrame ? &o->currentCollisionFrame->circles : nullptr;
}

const std::vector<DynamicCollisionHotSpot*>* CollisionEngine::GetDynamicObjectHotSpots(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // The hot spots of the current frame, or null when there is no frame.
    return o && o->currentCollisionFrame ? &o->currentCollisionFrame->hotSpots : nullptr;
}

const std::vector<Math::LineSegment2D*>* CollisionEngine::GetOldDynamicObjectLineSegments(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // Unlike the frame lists, these exist on every dynamic object, so only a missing object gives
    // null.
    return o ? &o->oldLineSegments : nullptr;
}

const std::vector<Math::Circle2D*>* CollisionEngine::GetOldDynamicObjectCircles(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    return o ? &o->oldCircles : nullptr;
}

const std::vector<Math::Point2D*>* CollisionEngine::GetOldDynamicObjectHotSpots(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    return o ? &o->oldHotSpots : nullptr;
}

const std::vector<Math::LineSegment2D*>* CollisionEngine::GetCurrentDynamicObjectLineSegments(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    // The object's current list, or null only for a missing object.
    return o ? &o->currentLineSegments : nullptr;
}

const std::vector<Math::Circle2D*>* CollisionEngine::GetCurrentDynamicObjectCircles(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    return o ? &o->currentCircles : nullptr;
}

const std::vector<Math::Point2D*>* CollisionEngine::GetCurrentDynamicObjectHotSpots(CollisionId id) const
{
    const DynamicObjectBase* o = GetDynamicObject(id);
    return o ? &o->currentHotSpots : nullptr;
}

void CollisionEngine::SetObjectBoundingRectangle(CollisionId id, const QuillRect& rect)
{
    // Dynamic objects have the field written directly; a tile map takes it as its current
    // rectangle.
    if (DynamicObjectBase* o = GetDynamicObject(id))
        o->boundingRectangle = rect;
    else if (TileMap* m = GetTileMap(id))
        m->SetCurrentBoundingRectangle(rect);
}

QuillRect CollisionEngine::GetObjectBoundingRectangle(CollisionId id) const
{
    // A default QuillRect is returned when the id is neither a dynamic object nor a tile map.
    if (const DynamicObjectBase* o = GetDynamicObject(id))
        return o->boundingRectangle;
    if (const TileMap* m = GetTileMap(id))
        return m->GetBoundingRectangle();
    return QuillRect();
}

QuillRect CollisionEngine::GetCurrentObjectBoundingRectangle(CollisionId id) const
{
    // The current rectangle, with the same fallback to a default one.
    if (const DynamicObjectBase* o = GetDynamicObject(id))
        return o->currentBoundingRectangle;
    if (const TileMap* m = GetTileMap(id))
        return m->GetCurrentBoundingRectangle();
    return QuillRect();
}

StaticCollisionLineSegment* const* CollisionEngine::GetStaticLineSegmentArray(uint8_t layerIndex) const
{
    const CollisionLayer* layer = GetLayer(layerIndex);
    // Null when the layer index names no layer.
    return layer ? layer->GetStaticLineSegmentArray() : nullptr;
}

StaticCollisionCircle* const* CollisionEngine::GetStaticCircleArray(uint8_t layerIndex) const
{
    const CollisionLayer* layer = GetLayer(layerIndex);
    return layer ? layer->GetStaticCircleArray() : nullptr;
}

int32_t CollisionEngine::GetStaticLineSegmentCount(uint8_t layerIndex) const
{
    const CollisionLayer* layer = GetLayer(layerIndex);
    // 0 for a missing layer, so a loop over a null array runs no times.
    return layer ? layer->GetStaticLineSegmentCount() : 0;
}

int32_t CollisionEngine::GetStaticCircleCount(uint8_t layerIndex) const
{
    const CollisionLayer* layer = GetLayer(layerIndex);
    return layer ? layer->GetStaticCircleCount() : 0;
}

void CollisionEngine::SetMaximumInterpolationValue(int32_t n)
{
    // Values below 2 are ignored and the old value stays.
    if (n >= 2)
        maximumInterpolationValue = n;
}

} // namespace Collision2D
