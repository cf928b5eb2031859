#pragma once
#include "collision/Collision_MainCollisionObject.h"
#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "core/Core_String.h"
#include "engine/Engine_TransformationGroup.h"
#include "framework/Quillworks_CollisionResultsHandle.h"
#include "framework/Quillworks_NetObjectID.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"

#include <cstdint>
#include <vector>

namespace Collision2D {
class DynamicObject;
class TileMap;
} // namespace Collision2D
namespace Input {
class Keyboard;
class Mouse;
} // namespace Input
namespace Physics2D {
class RigidBody;
}

namespace Quillworks {

class Layer;
class ObjectContainer;
class QuillComponentManager;
class QuillPlayer;

// Base of everything that lives in a layer of a level. Ties together a scene
// node, optional collision and physics registrations, an optional script,
// an optional network identity, the layer holding it and the objects
// mounted on it.
class GameObject : public Core::Object {
public:
    GameObject();
    // The script-side constructor: as the default one with the script enabled.
    explicit GameObject(lua_State* state);
    GameObject(const GameObject& other);
    ~GameObject() override;

    Lua::LuaScript* GetScript() override;
    void PushToScript(lua_State* state) override;
    Core::Object* Clone() const override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    const char* GetClassName() const override;
    int GetSize() const override;

    // Asks the layer to remove the object (once).
    virtual void Destroy();
    // Creation record, written once when a replica is made on the peers.
    virtual void NetworkSave(Core::File* file);
    virtual void NetworkLoad(Core::File* file);
    // Per-tick record.
    virtual void NetworkSyncSend(Core::File* file);
    virtual void NetworkSyncReceive(Core::File* file);
    virtual void OnStart();
    virtual void OnEnd();
    // Life time, behaviour hook and render state (replicas: smoothing).
    virtual void Update(float dt);
    // The behaviour hook; game classes replace it.
    virtual void ScriptUpdate(float dt);
    // Attaches a new empty component manager; whether this side hosts.
    virtual bool CreateComponentManager(int unused);
    QuillComponentManager* GetComponentManager() const;
    // Leaves play: unmounts, drops the collision and physics registrations,
    // the script and the managed objects. Runs once. (Not named Release,
    // which is the reference count's.)
    virtual void ReleaseObject();
    virtual void PostUpdate1(float dt);
    virtual void PostUpdate2(float dt);
    // Pushes opacity and colour to the drawing node; empty here.
    virtual void ApplyRenderState(float dt);

    static Core::Object* CreateInstance();
    static void ResetIdCounter();
    static int GetIdCounter();
    static void SetIdCounter(int value);

    // ---- identity ----
    int GetID() const { return m_id; }
    const Core::String& GetName() const { return m_name; }
    // Re-files the object in its layer first when the name changes.
    void SetName(const Core::String& name);
    Layer* GetLayer() const { return m_layer; }
    // Set by the layer only: `container` is that layer, as the object asks it.
    void SetLayer(Layer* layer, ObjectContainer* container)
    {
        m_layer = layer;
        m_container = container;
    }
    bool IsDestroyed() const { return m_released; }
    bool IsDestroyRequested() const { return m_destroyRequested; }
    const Core::Pointer<Engine::TransformationGroup>& GetNode() const { return m_node; }

    // ---- life time ----
    void SetLifeTime(float seconds) { m_lifeTime = seconds; }
    float GetLifeTime() const { return m_lifeTime; }
    float GetAge() const { return m_age; }
    void ResetAge() { m_age = 0.0f; }

    // ---- transform ----
    void UpdateTransform();
    bool IsTransformEnabled() const { return m_transformEnabled; }
    void SetPosition(const Math::Point2D& p);
    void SetPosition(float x, float y) { SetPosition(Math::Point2D(x, y)); }
    void SetPositionX(float x) { SetPosition(Math::Point2D(x, m_position.y)); }
    void SetPositionY(float y) { SetPosition(Math::Point2D(m_position.x, y)); }
    void SetOldPosition(const Math::Point2D& p);
    void SetOldPosition(float x, float y) { SetOldPosition(Math::Point2D(x, y)); }
    const Math::Point2D& GetPosition() const { return m_position; }
    void GetPosition(float& x, float& y) const { x = m_position.x, y = m_position.y; }
    float GetPositionX() const { return m_position.x; }
    float GetPositionY() const { return m_position.y; }

    void SetCenter(const Math::Point2D& c);
    void SetCenter(float x, float y) { SetCenter(Math::Point2D(x, y)); }
    void SetCenterX(float x);
    void SetCenterY(float y);
    const Math::Point2D& GetCenter() const { return m_center; }
    void GetCenter(float& x, float& y) const { x = m_center.x, y = m_center.y; }
    float GetCenterX() const { return m_center.x; }
    float GetCenterY() const { return m_center.y; }

    void SetRotationAngle(float degrees);
    void SetOldRotationAngle(float degrees);
    float GetRotationAngle() const { return m_rotation; }
    void SetDirection(float x, float y);
    void SetDirection(const Math::Vector2D& d) { SetDirection(d.x, d.y); }
    void SetDirectionX(float x);
    void SetDirectionY(float y);
    Math::Vector2D GetDirection() const;
    void GetDirection(float& x, float& y) const;
    float GetDirectionX() const { return GetDirection().x; }
    float GetDirectionY() const { return GetDirection().y; }

    // Stored only; the transform pass or the next pose setter applies it.
    void SetZOrder(float z) { m_zOrder = z; }
    float GetZOrder() const { return m_zOrder; }
    void SetScale(float x, float y);
    void SetScaleX(float x) { SetScale(x, m_scaleY); }
    void SetScaleY(float y) { SetScale(m_scaleX, y); }
    void GetScale(float& x, float& y) const { x = m_scaleX, y = m_scaleY; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }

    void SetModulationColor(const Math::Color& c) { m_color = c; }
    void SetModulationColorRed(float r) { m_color.r = r; }
    void SetModulationColorGreen(float g) { m_color.g = g; }
    void SetModulationColorBlue(float b) { m_color.b = b; }
    const Math::Color& GetModulationColor() const { return m_color; }
    float GetModulationColorRed() const { return m_color.r; }
    float GetModulationColorGreen() const { return m_color.g; }
    float GetModulationColorBlue() const { return m_color.b; }
    void SetOpacity(float opacity) { m_opacity = opacity; }
    float GetOpacity() const { return m_opacity; }
    // The node and every node below it.
    void SetVisible(bool visible);
    bool GetVisible() const;

    // ---- mounting ----
    // Takes `m` off its old support first; refuses this object, an object
    // already mounted here and one that would close a cycle. True when mounted.
    bool Mount(GameObject* m);
    void UnMount(GameObject* m);
    // Lets go of every mount link, both ways.
    void DetachMounts();
    GameObject* GetMount(int i) const { return m_mounts[static_cast<std::size_t>(i)]; }
    int GetMountsCount() const { return static_cast<int>(m_mounts.size()); }
    bool IsMounted() const { return m_mountSupport != nullptr; }
    GameObject* GetMountSupport() const { return m_mountSupport; }

    // ---- collision ----
    // Removes any collision object held before. 0 when the engine refused it
    // (the object then stays with the caller).
    Collision2D::CollisionId AddCollision(Collision2D::DynamicObject* object, uint8_t layer);
    void RemoveCollision();
    Collision2D::CollisionId GetCollisionId() const { return m_collisionId; }
    Collision2D::DynamicObject* GetCollisionObject() const;
    Collision2D::TileMap* GetTileMapCollisionObject() const;
    bool ObjectInCollision() const;
    CollisionResultsHandle GetCollisionResults() const;

    // ---- physics ----
    bool AddPhysicalProperties(const Physics2D::MassProperties& mass, int solverKind);
    bool RemovePhysicalProperties();
    int32_t GetPhysicsId() const { return m_physicsId; }
    bool SetMassProperties(const Physics2D::MassProperties& mass);
    bool GetMassProperties(Physics2D::MassProperties& out) const;
    bool GetCenterOfMass(Math::Point2D& out) const;
    bool SetVelocity(const Math::Vector2D& v);
    bool GetVelocity(Math::Vector2D& out) const;
    bool SetAngularVelocity(float degreesPerSecond);
    bool GetAngularVelocity(float& out) const;
    bool SetSpeed(float speed);
    bool GetSpeed(float& out) const;
    bool SetVelocityDirection(const Math::Vector2D& d);
    bool GetVelocityDirection(Math::Vector2D& out) const;
    bool AddForce(const Core::Pointer<Physics2D::Force>& force);
    bool AddForce(const Core::Pointer<Physics2D::Force>& force, int32_t& index);
    bool RemoveForce(int32_t index);
    bool RemoveAllForces();

    static void BodyUpdateCallback(Physics2D::RigidBody* body, void* object);
    static void BodyPostCollisionCallback(Physics2D::RigidBody* body, void* object);
    static void RelinkBodyCallbacks(const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies);

    // ---- network ----
    bool IsNetworkObject() const { return m_netId.Get() != nullptr; }
    // Has a network identity while this side is not the host.
    bool IsNetworkReplica() const;
    const Core::Pointer<NetObjectID>& GetNetworkIdentity() const { return m_netId; }
    void SetNetworkIdentity(const Core::Pointer<NetObjectID>& id) { m_netId = id; }
    QuillPlayer* GetNetworkOwner() const;
    bool ChangeNetworkOwner(QuillPlayer* player);
    Input::Keyboard* GetNetworkKeyboard() const;
    Input::Mouse* GetNetworkMouse() const;
    // The packet the network layer is reading or writing for this object, or null.
    void SetNetworkStream(Core::File* stream) { m_networkStream = stream; }
    Core::File* GetNetworkStream() const { return m_networkStream; }
    const Core::String& GetNetworkPrototypeName() const { return m_networkPrototypeName; }
    // Charged to the scripts' memory while one runs; false, the name
    // unchanged, when it has no room.
    bool SetNetworkPrototypeName(const Core::String& name);
    const Math::Point2D& GetNetworkTargetPosition() const { return m_netTargetPosition; }
    float GetNetworkTargetRotation() const { return m_netTargetRotation; }

    // ---- script ----
    const Core::String& GetScriptFile() const { return m_scriptFile; }
    void SetScriptFile(const Core::String& file) { m_scriptFile = file; }
    bool IsScriptEnabled() const { return m_scriptEnabled; }
    void SetScriptEnabled(bool enabled) { m_scriptEnabled = enabled; }
    bool IsScriptStarted() const { return m_scriptStarted; }
    // Creates the script when there is none, stores the object as "self",
    // loads the file (or the source's chunk) and optionally calls
    // "Constructor"; marks the script started. Nothing without a script host.
    void RunScript(bool callConstructor);
    // Takes one reference; released again when the object leaves play.
    void AddManagedObject(Core::Object* object, const Core::String& name);
    int GetManagedObjectsCount() const { return static_cast<int>(m_managedObjects.size()); }

    // Turns the object and its riders about p by angle, then moves by delta.
    void MoveWithSupport(const Math::Point2D& p, const Math::Vector2D& delta, float angle);

protected:
    // Calls the global `name` when the script is enabled, exists and is not waiting.
    void CallEnabledHook(const char* name);
    // Same without the enabled test.
    void CallHook(const char* name);
    bool ScriptReady() const;

private:
    void InitialiseDefaults();
    void ReplicaUpdate(float dt);
    void PushPoseToEngines(bool old);
    // The setters of position and angle; `old` gives the collision engine
    // the pose as the one the object starts its step from.
    void MoveTo(const Math::Point2D& p, bool old);
    void TurnTo(float degrees, bool old);
    // The riders follow this object's move or turn about its position.
    void CarryMounts(const Math::Vector2D& delta, float angle);

    std::vector<Core::Pointer<Core::Object>> m_managedObjects;
    std::vector<Core::String> m_managedNames;
    bool m_scriptCopied;
    Lua::LuaScript* m_scriptSource;
    Lua::LuaScript* m_script;
    Core::String m_scriptFile;
    bool m_scriptEnabled;
    bool m_scriptStarted;
    Core::File* m_networkStream;
    Core::Pointer<Engine::TransformationGroup> m_node;
    Core::Pointer<Core::Object> m_componentManager;
    Math::Point2D m_position;
    Math::Point2D m_center;
    float m_rotation;
    Core::Pointer<NetObjectID> m_netId;
    std::vector<GameObject*> m_mounts;
    GameObject* m_mountSupport;
    Layer* m_layer;
    ObjectContainer* m_container;
    Core::String m_name;
    float m_scaleX;
    float m_scaleY;
    float m_opacity;
    Math::Color m_color;
    float m_lifeTime;
    float m_age;
    float m_zOrder;
    int m_id;
    Collision2D::CollisionId m_collisionId;
    int32_t m_physicsId;
    bool m_released;
    bool m_destroyRequested;
    bool m_transformEnabled;
    bool m_releaseDone;
    Math::Point2D m_netTargetPosition;
    float m_netTargetRotation;
    bool m_netTargetPending;
    Core::String m_networkPrototypeName;
    // UpdateTransform runs several times a frame per object and most calls
    // find the pose as it was: the last inputs (bit for bit) and the matrix
    // made from them, and apart the rotation's matrix, which a move alone
    // keeps.
    float m_transformInputs[8] = {};
    bool m_transformCached = false;
    Math::Matrix4 m_transformMatrix;
    float m_rotationInput = 0.0f;
    bool m_rotationCached = false;
    Math::Matrix4 m_rotationMatrix;
};

} // namespace Quillworks
