#pragma once
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_TransformationGroup.h"
#include "framework/Quillworks_GameObject.h"
#include "framework/Quillworks_ObjectContainer.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Color.h"
#include "math/Math_Vector2D.h"

#include <cstdint>
#include <map>
#include <typeinfo>
#include <vector>

namespace Collision2D {
class CollisionLayer;
}

namespace Quillworks {

class QuillPlayer;

// An ordered set of game objects inside a level. Additions and removals are
// queued and applied at the start of the layer's next update, so objects may
// be added and removed at any moment; objects are updated in ascending id
// order. The layer owns its objects, a scene node placing them all and one
// collision layer for its static shapes.
class Layer : public Core::Object, public ObjectContainer {
public:
    typedef std::map<int, Core::Pointer<GameObject>> ObjectsById;
    typedef std::map<Core::String, std::vector<Core::Pointer<GameObject>>> ObjectsByName;

    // No collision layer (id 0): what loading starts from.
    Layer();
    // Creates a collision layer in the game's collision engine.
    explicit Layer(float z);
    explicit Layer(lua_State* state);
    ~Layer() override;

    Lua::LuaScript* GetScript() override;
    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    // Called by Update between the queues and the per-object pass.
    virtual void OnUpdate(float dt);
    // Releases every adopted object and deletes the static shapes. Runs once.
    // (Not named Release, which is the reference count's.)
    virtual void ReleaseLayer();

    // ---- objects ----
    // Ignores null, objects already in a layer and released objects.
    void AddGameObject(GameObject* object, bool networked = false, QuillPlayer* owner = nullptr);
    // Ignores null, objects of another layer or none, and released objects.
    void RemoveGameObject(GameObject* object) override;
    void QueueGameObjectAdd(GameObject* object);
    void QueueGameObjectRemove(GameObject* object);
    GameObject* AddNetworkGameObject(const Core::String& prototypeName, QuillPlayer* owner);
    void RenameGameObject(GameObject* object, const Core::String& oldName, const Core::String& newName) override;

    // ---- passes ----
    void Update(float dt);
    void EndGameObjects();
    void UpdateTransforms();
    void PostUpdate1(float dt);
    void PostUpdate2(float dt);
    bool IsReleased() const { return m_released; }

    // ---- lookups ----
    GameObject* GetGameObjectById(int id) const;
    GameObject* GetGameObject(const Core::String& name) const;
    // Exact dynamic type: a derived class does not match.
    GameObject* GetGameObjectOfType(const std::type_info& type, const Core::String& name) const;
    void GetGameObjects(std::vector<GameObject*>& out) const;
    void GetGameObjectsByName(const Core::String& name, std::vector<GameObject*>& out) const;
    void GetGameObjectsOfType(const std::type_info& type, const Core::String& name,
                              std::vector<GameObject*>& out) const;
    int GetGameObjectsCount() const { return static_cast<int>(m_byId.size()); }
    const ObjectsById& GetObjectsById() const { return m_byId; }
    const ObjectsByName& GetObjectsByName() const { return m_byName; }
    std::size_t GetAdoptQueueLength() const { return m_adoptQueue.size(); }
    std::size_t GetDropQueueLength() const { return m_dropQueue.size(); }

    // First object of `name` that is a T (derived classes match), or null.
    template <class T>
    T* FindObject(const Core::String& name) const
    {
        ObjectsByName::const_iterator it = m_byName.find(name);
        if (it == m_byName.end())
            return nullptr;
        for (const Core::Pointer<GameObject>& object : it->second)
            if (T* typed = dynamic_cast<T*>(object.Get()))
                return typed;
        return nullptr;
    }
    template <class T>
    T* FindObjectById(int id) const
    {
        ObjectsById::const_iterator it = m_byId.find(id);
        return it == m_byId.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }

    // ---- transform and identity ----
    void SetName(const Core::String& name) { m_name = name; }
    const Core::String& GetName() const { return m_name; }
    void SetZOrder(float z);
    float GetZOrder() const { return m_zOrder; }
    void SetScale(float x, float y);
    void GetScale(float& x, float& y) const { x = m_scaleX, y = m_scaleY; }
    void SetRotation(float degrees);
    float GetRotation() const { return m_rotation; }
    void UpdateTransform();
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    const Core::Pointer<Engine::TransformationGroup>& GetNode() const { return m_node; }

    // ---- collision layer and debug display settings ----
    uint8_t GetCollisionLayerId() const { return m_collisionLayerId; }
    uint8_t GetCollisionId() const { return m_collisionLayerId; }
    // This layer's collision layer in the game's collision engine, or null.
    Collision2D::CollisionLayer* GetCollisionLayer() const;
    // The engine's grid for the layer; the values are kept as given.
    void SetCollisionProperties(const Math::Point2D& origin, int width, int height, int cellSize);
    // A static shape of the level's fixed geometry; 0 when the engine took
    // none.
    Collision2D::CollisionId AddCollisionLineSegment(const Math::Point2D& a, const Math::Point2D& b, uint8_t z,
                                                     unsigned int userId);
    Collision2D::CollisionId AddCollisionCircle(const Math::Point2D& centre, float radius, uint8_t z,
                                                unsigned int userId);
    // Adds the shapes of a static-collision text file, up to the first item
    // that cannot be read; a missing file adds nothing.
    void ReadInformation_StaticCollision(const Core::String& path);
    // The older layout without user ids; shapes are moved by (dx, dy) and
    // also appended to the lists.
    void ReadCollisionData(std::vector<Math::LineSegment2D>& segments, std::vector<Math::Circle2D>& circles,
                           float dx, float dy, const Core::String& path);
    // Debug displays drawn with line and circle objects of this layer.
    void SetVisibleCollisionData(bool visible);
    void SetCollisionDataColor(const Math::Color& color);
    void SetVisibleLayerPartition(bool visible);
    void SetLayerPartitionColor(const Math::Color& color);
    bool GetVisibleCollisionData() const { return m_collisionDataVisible; }
    bool GetVisibleLayerPartition() const { return m_partitionVisible; }
    const Math::Color& GetCollisionDataColor() const { return m_collisionDataColor; }
    const Math::Color& GetLayerPartitionColor() const { return m_partitionColor; }
    const Math::Vector2D& GetGridOrigin() const { return m_gridOrigin; }
    int GetGridWidth() const { return m_gridWidth; }
    int GetGridHeight() const { return m_gridHeight; }
    int GetCellSize() const { return m_cellSize; }

protected:
    // Debug displays and the collision grid, set by the layer's collision-shape operations.
    std::vector<GameObject*> m_segmentDisplay;
    std::vector<GameObject*> m_circleDisplay;
    std::vector<GameObject*> m_partitionDisplay;
    bool m_collisionDataVisible;
    bool m_partitionVisible;
    Math::Color m_collisionDataColor;
    Math::Color m_partitionColor;
    Math::Vector2D m_gridOrigin;
    int m_gridWidth;
    int m_gridHeight;
    int m_cellSize;

private:
    void InitialiseDefaults();
    // True when the object was filed under that name.
    bool EraseFromNameList(GameObject* object, const Core::String& name);

    Core::Pointer<Engine::TransformationGroup> m_node;
    std::vector<Core::Pointer<GameObject>> m_adoptQueue;
    std::vector<Core::Pointer<GameObject>> m_dropQueue;
    ObjectsById m_byId;
    ObjectsByName m_byName;
    Core::String m_name;
    float m_zOrder;
    float m_scaleX;
    float m_scaleY;
    float m_rotation;
    int m_index;
    bool m_released;
    uint8_t m_collisionLayerId;
};

} // namespace Quillworks
