/*
 * Implements the game layer: a scene-node group that holds game objects by id and by name, plus
 * one collision layer for static shapes. Adding or removing an object only files or unfiles it by
 * name and pushes it on the adopt or drop queue. Update later attaches or detaches its scene node,
 * fills or clears the id map and calls OnStart or OnEnd, then runs OnUpdate and each object's
 * Update. The other passes walk the id map in ascending id order. Networked objects must be
 * accepted by the network layer before they are queued. Save and Load use one fixed field order,
 * so the two must change together.
 */
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_Layer.h"

#include "collision/Collision_CollisionEngine.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "framework/Quillworks_CloneGraph.h"
#include "framework/Quillworks_NetworkLayer.h"
#include "math/Math_Matrix4.h"

#include <algorithm>

namespace Quillworks {

QUILL_REGISTER_CLASS(Quillworks::Layer, "Quillworks::Layer")

namespace {

// Asks the game collision engine for a fresh layer. Without an engine the layer falls back to id
// 0, the id the default constructor also leaves.
uint8_t NewCollisionLayer()
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    return collision ? static_cast<uint8_t>(collision->AddLayer()) : 0;
}

} // namespace

// Shared by every constructor. It allocates the scene node, so it must run before UpdateTransform,
// which writes that node's matrix.
void Layer::InitialiseDefaults()
{
    m_collisionDataVisible = false;
    m_partitionVisible = false;
    m_collisionDataColor = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    m_partitionColor = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
    m_gridOrigin = Math::Vector2D(0.0f, 0.0f);
    m_gridWidth = 1;
    m_gridHeight = 1;
    m_cellSize = 1;
    m_node = new Engine::TransformationGroup();
    m_zOrder = 0.0f;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_rotation = 0.0f;
    m_index = 0;
    m_released = false;
    m_collisionLayerId = 0;
}

// No collision layer is created here; Load later reads the id from the file.
Layer::Layer()
{
    InitialiseDefaults();
    UpdateTransform();
}

Layer::Layer(float z)
{
    InitialiseDefaults();
    m_zOrder = z;
    m_collisionLayerId = NewCollisionLayer();
    UpdateTransform();
}

// The Lua state is ignored: a script-created layer gets its own collision layer, like Layer(float)
// at z order 0.
Layer::Layer(lua_State* state)
{
    (void)state;
    InitialiseDefaults();
    m_collisionLayerId = NewCollisionLayer();
    UpdateTransform();
}

Layer::~Layer()
{
    // ReleaseLayer checks m_released, so an earlier explicit call makes this one do nothing.
    ReleaseLayer();
}

Lua::LuaScript* Layer::GetScript()
{
    return nullptr;
}

void Layer::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "Layer");
}

int Layer::GetSize() const
{
    // Counts only the Layer object itself, not the maps, queues and node it points to.
    return static_cast<int>(sizeof(*this));
}

void Layer::OnUpdate(float dt)
{
    (void)dt;
}

// ---- objects ----

void Layer::AddGameObject(GameObject* object, bool networked, QuillPlayer* owner)
{
    // QueueGameObjectAdd sets the object's layer at once, so an object already queued for any
    // layer is refused here even before it is adopted.
    if (!object || object->GetLayer() || object->IsDestroyed())
        return;
    const Collision2D::CollisionId id = object->GetCollisionId();
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        // An id of 0 means the object has no collision object. Otherwise its position and angle
        // are copied into the engine before it is queued.
        if (id != 0) {
            collision->SetObjectPosition(id, object->GetPosition());
            collision->SetObjectOrientation(id, object->GetRotationAngle());
            // The object's own id names its collision layer; the first swept
            // test then starts from where it is placed.
            if (Collision2D::DynamicObject* dynamic = object->GetCollisionObject())
                dynamic->ResetMotion();
        }
    }
    // If a networked add finds no network engine, or the network layer refuses the object, the
    // object is neither queued nor filed by name.
    if (networked) {
        EngineAccess* game = EngineAccess::GetCurrent();
        NetworkLayer* network = game ? game->GetNetworkEngine() : nullptr;
        if (!network || !network->AddNetObject(object, m_index, owner))
            return;
    }
    QueueGameObjectAdd(object);
}

void Layer::QueueGameObjectAdd(GameObject* object)
{
    object->SetLayer(this, this);
    // The object is filed by name at once, so name lookups find it before Update, but id lookups
    // only find it after Update adopts it.
    m_adoptQueue.push_back(Core::Pointer<GameObject>(object));
    m_byName[object->GetName()].push_back(Core::Pointer<GameObject>(object));
}

void Layer::RemoveGameObject(GameObject* object)
{
    if (!object || object->GetLayer() != this || object->IsDestroyed())
        return;
    // Network objects can be removed only on the server, and only after the network layer accepts
    // the removal; on clients the call is ignored.
    if (object->IsNetworkObject()) {
        EngineAccess* game = EngineAccess::GetCurrent();
        NetworkLayer* network = game ? game->GetNetworkEngine() : nullptr;
        if (!network || !network->IsServer())
            return;
        if (!network->RemoveNetObject(object))
            return;
    }
    QueueGameObjectRemove(object);
}

void Layer::QueueGameObjectRemove(GameObject* object)
{
    // The drop queue's pointer keeps the object alive after its name entry is gone, until Update
    // releases it.
    m_dropQueue.push_back(Core::Pointer<GameObject>(object));
    EraseFromNameList(object, object->GetName());
}

bool Layer::EraseFromNameList(GameObject* object, const Core::String& name)
{
    // Removes every entry for this object under that name, so duplicates go too. An emptied list
    // stays in the map.
    ObjectsByName::iterator it = m_byName.find(name);
    if (it == m_byName.end())
        return false;
    std::vector<Core::Pointer<GameObject>>& list = it->second;
    const std::size_t before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [object](const Core::Pointer<GameObject>& p) { return p.Get() == object; }),
               list.end());
    return list.size() != before;
}

GameObject* Layer::AddNetworkGameObject(const Core::String& prototypeName, QuillPlayer* owner)
{
    EngineAccess* game = EngineAccess::GetCurrent();
    NetworkLayer* network = game ? game->GetNetworkEngine() : nullptr;
    // Only the server of a network game may spawn network objects; anywhere else the result is
    // null.
    if (!network || !network->IsNetworkGame() || !network->IsServer())
        return nullptr;
    GameObject* prototype = network->FindBaseNetObject(prototypeName);
    if (!prototype)
        return nullptr;
    GameObject* clone = static_cast<GameObject*>(CloneGraph::Clone(*prototype));
    if (!clone)
        return nullptr;
    // Held while it is offered, so that a refused clone is freed here.
    Core::Pointer<GameObject> hold(clone);
    if (!clone->SetNetworkPrototypeName(prototype->GetNetworkPrototypeName()))
        return nullptr;
    // Once the clone is queued, the adopt queue and the name list hold references to it, so it
    // outlives hold.
    AddGameObject(clone, true, owner);
    return clone;
}

void Layer::RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName)
{
    // Held across the two steps: the old list may hold the only reference.
    Core::Pointer<GameObject> hold(object);
    // An object already taken out (destroyed, awaiting the next update)
    // stays out under its new name.
    if (EraseFromNameList(object, oldName))
        m_byName[newName].push_back(hold);
}

// ---- passes ----

void Layer::Update(float dt)
{
    // Lengths are read again at every step: objects queued meanwhile are
    // handled in this same pass.
    for (std::size_t i = 0; i < m_adoptQueue.size(); ++i) {
        // A copy of the pointer is taken, not a reference: OnStart may queue more objects and grow
        // the vector, which would invalidate a reference into it.
        Core::Pointer<GameObject> object = m_adoptQueue[i];
        // The object's node goes under the layer's node, so the layer's transform applies to it.
        m_node->AddChild(Core::Pointer<Engine::Node>(object->GetNode().Get()));
        // An object whose id is already taken replaces the earlier entry in the id map.
        m_byId[object->GetID()] = object;
        object->OnStart();
    }
    // Cleared only after the loop, so objects queued during OnStart have already been adopted
    // above.
    m_adoptQueue.clear();

    // Drops run after adds, so an object added and removed before one update is started, ended and
    // released in the same pass.
    for (std::size_t i = 0; i < m_dropQueue.size(); ++i) {
        Core::Pointer<GameObject> object = m_dropQueue[i];
        m_node->RemoveChild(Core::Pointer<Engine::Node>(object->GetNode().Get()));
        m_byId.erase(object->GetID());
        object->OnEnd();
        object->ReleaseObject();
    }
    m_dropQueue.clear();

    // OnUpdate sees the maps after both queues have been applied.
    OnUpdate(dt);

    // Runs in ascending id order. Objects queued inside this loop do not enter m_byId until the
    // next Update.
    for (ObjectsById::iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        it->second->Update(dt);
}

void Layer::EndGameObjects()
{
    // Calls OnEnd on every adopted object without removing or releasing it; queued objects are
    // left out.
    for (ObjectsById::iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        it->second->OnEnd();
}

void Layer::UpdateTransforms()
{
    for (ObjectsById::iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        it->second->UpdateTransform();
}

void Layer::PostUpdate1(float dt)
{
    // Network replicas skip both post-update passes, but they still get Update and
    // UpdateTransform.
    for (ObjectsById::iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        if (!it->second->IsNetworkReplica())
            it->second->PostUpdate1(dt);
}

void Layer::PostUpdate2(float dt)
{
    for (ObjectsById::iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        if (!it->second->IsNetworkReplica())
            it->second->PostUpdate2(dt);
}

void Layer::ReleaseLayer()
{
    if (m_released)
        return;
    // Only adopted objects are released; objects still in either queue are not.
    for (ObjectsById::iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        it->second->ReleaseObject();
    // The bound check skips removal when the id lies past the engine's current layer count.
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine())
        if (m_collisionLayerId < collision->GetLayerCount())
            collision->RemoveStaticObjects(m_collisionLayerId);
    // Set even when there is no engine, so later calls return at once.
    m_released = true;
}

// ---- lookups ----

GameObject* Layer::GetGameObjectById(int id) const
{
    ObjectsById::const_iterator it = m_byId.find(id);
    // Covers adopted objects only, so an object still in the adopt queue is not found by id.
    return it == m_byId.end() ? nullptr : it->second.Get();
}

GameObject* Layer::GetGameObject(const Core::String& name) const
{
    ObjectsByName::const_iterator it = m_byName.find(name);
    if (it == m_byName.end() || it->second.empty())
        return nullptr;
    // Returns the earliest object filed under that name. A list emptied by removals gives null.
    return it->second.front().Get();
}

GameObject* Layer::GetGameObjectOfType(const std::type_info& type, const Core::String& name) const
{
    ObjectsByName::const_iterator it = m_byName.find(name);
    if (it == m_byName.end())
        return nullptr;
    for (const Core::Pointer<GameObject>& object : it->second)
        if (typeid(*object.Get()) == type)
            return object.Get();
    return nullptr;
}

void Layer::GetGameObjects(std::vector<GameObject*>& out) const
{
    // The output is cleared first, then filled in ascending id order.
    out.clear();
    for (ObjectsById::const_iterator it = m_byId.begin(); it != m_byId.end(); ++it)
        out.push_back(it->second.Get());
}

void Layer::GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& out) const
{
    out.clear();
    ObjectsByName::const_iterator it = m_byName.find(name);
    if (it == m_byName.end())
        return;
    for (const Core::Pointer<GameObject>& object : it->second)
        out.push_back(object.Get());
}

void Layer::GetGameObjectsOfType(const std::type_info& type, const Core::String& name,
                                 std::vector<GameObject*>& out) const
{
    out.clear();
    ObjectsByName::const_iterator it = m_byName.find(name);
    if (it == m_byName.end())
        return;
    for (const Core::Pointer<GameObject>& object : it->second)
        if (typeid(*object.Get()) == type)
            out.push_back(object.Get());
}

// ---- transform ----

void Layer::SetZOrder(float z)
{
    m_zOrder = z;
    UpdateTransform();
}

void Layer::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
    UpdateTransform();
}

void Layer::SetRotation(float degrees)
{
    m_rotation = degrees;
    UpdateTransform();
}

void Layer::UpdateTransform()
{
    // Only z gets a translation, so layers differ in depth, rotation and scale but never in x or y
    // offset.
    m_node->SetLocalMatrix(Math::Matrix4::Translation(0.0f, 0.0f, m_zOrder) * Math::Matrix4::RotationZ(m_rotation) *
                           Math::Matrix4::Scale(m_scaleX, m_scaleY, 1.0f));
}

// ---- file ----

void Layer::Save(Core::File* file)
{
    Core::File& f = *file;
    // There are no field tags in the file: Load must read these fields in exactly this order.
    f << m_name << m_zOrder << m_scaleX << m_scaleY << m_rotation << m_index;
    f << m_released << m_collisionLayerId;
    // Every name is written with its full list, including lists emptied by removals, so a round
    // trip keeps those names.
    f << static_cast<int>(m_byName.size());
    for (ObjectsByName::const_iterator it = m_byName.begin(); it != m_byName.end(); ++it) {
        f << it->first << static_cast<int>(it->second.size());
        for (const Core::Pointer<GameObject>& object : it->second)
            f.WriteObject(object.Get());
    }
    f << static_cast<int>(m_byId.size());
    for (ObjectsById::const_iterator it = m_byId.begin(); it != m_byId.end(); ++it) {
        f << it->first;
        f.WriteObject(it->second.Get());
    }
    // The adopt queue and then the drop queue are written, each as a count followed by its
    // objects.
    for (const std::vector<Core::Pointer<GameObject>>* queue : {&m_adoptQueue, &m_dropQueue}) {
        f << static_cast<int>(queue->size());
        for (const Core::Pointer<GameObject>& object : *queue)
            f.WriteObject(object.Get());
    }
    f << m_collisionDataVisible << m_partitionVisible << m_collisionDataColor << m_partitionColor << m_gridOrigin;
    // The grid sizes are cast to unsigned int here and cast back to int in Load.
    f << static_cast<unsigned int>(m_gridWidth) << static_cast<unsigned int>(m_gridHeight)
      << static_cast<unsigned int>(m_cellSize);
}

namespace {

// A signed count that must fit in what is left, each element taking at
// least `minBytes`; fails the file otherwise.
bool ReadBoundedCount(Core::File& f, std::size_t minBytes, int& count)
{
    std::uint32_t value = 0;
    if (!f.ReadCount(value, minBytes))
        return false;
    // A count above the int range turns negative in this cast and is rejected by the check below.
    count = static_cast<int>(value);
    return count >= 0;
}

} // namespace

void Layer::Load(Core::File* file)
{
    Core::File& f = *file;
    // Nothing is reset first, so loading into a layer that already has objects adds to its name
    // lists and overwrites matching ids.
    f >> m_name >> m_zOrder >> m_scaleX >> m_scaleY >> m_rotation >> m_index;
    f >> m_released >> m_collisionLayerId;
    // If the header read fails, the fields keep whatever was read and the node's matrix is not
    // rebuilt.
    if (f.Failed())
        return;
    UpdateTransform();

    int names = 0;
    // A name entry is at least its length and its list length.
    if (!ReadBoundedCount(f, 8, names))
        return;
    for (int i = 0; i < names && !f.Failed(); ++i) {
        Core::String name;
        int length = 0;
        f >> name;
        // Each name's list must fit at one byte per object, or the load stops.
        if (!ReadBoundedCount(f, 1, length))
            return;
        std::vector<Core::Pointer<GameObject>>& list = m_byName[name];
        for (int k = 0; k < length && !f.Failed(); ++k)
            if (GameObject* object = f.ReadObjectAs<GameObject>())
                list.push_back(Core::Pointer<GameObject>(object));
    }
    int ids = 0;
    if (!ReadBoundedCount(f, 5, ids))
        return;
    for (int i = 0; i < ids && !f.Failed(); ++i) {
        int id = 0;
        f >> id;
        GameObject* object = f.ReadObjectAs<GameObject>();
        if (!object)
            continue;
        // Loaded objects go straight into the id map and under the layer's node without OnStart,
        // unlike objects adopted by Update.
        m_byId[id] = object;
        m_node->AddChild(Core::Pointer<Engine::Node>(object->GetNode().Get()));
    }
    // Queued objects are restored still queued, so the next Update adopts or drops them as if the
    // layer had never been saved.
    for (std::vector<Core::Pointer<GameObject>>* queue : {&m_adoptQueue, &m_dropQueue}) {
        int length = 0;
        if (!ReadBoundedCount(f, 1, length))
            return;
        for (int k = 0; k < length && !f.Failed(); ++k)
            if (GameObject* object = f.ReadObjectAs<GameObject>())
                queue->push_back(Core::Pointer<GameObject>(object));
    }
    unsigned int width = 1;
    unsigned int height = 1;
    unsigned int cell = 1;
    // Only the display flags and colours are restored; no display objects are built here.
    f >> m_collisionDataVisible >> m_partitionVisible >> m_collisionDataColor >> m_partitionColor >> m_gridOrigin;
    f >> width >> height >> cell;
    m_gridWidth = static_cast<int>(width);
    m_gridHeight = static_cast<int>(height);
    m_cellSize = static_cast<int>(cell);
}

} // namespace Quillworks
