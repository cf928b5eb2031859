/*
 * Implements the GameObject lifecycle: construction and copying, script hooks, per-frame updates,
 * release and the cached scene transform. Every constructor runs InitialiseDefaults, which takes
 * the next value of a file-wide id counter, so copies get new ids too. A copy clones the source's
 * collision and physics registrations onto itself. When the source runs a script, the copy also
 * gets a fresh script and copies of its managed objects under the same global names. Script hooks
 * go through ScriptReady, so none fires without a host and a script, or while the host says the
 * script waits. ReleaseObject runs once and is also called by the destructor, which then unmounts
 * again.
 */
#include "framework/Quillworks_GameObject.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_ScriptObjectRegistry.h"
#include "framework/Quillworks_CloneGraph.h"
#include "framework/Quillworks_EngineAccess.h"
#include "collision/Collision_CollisionEngine.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "framework/Quillworks_ObjectContainer.h"
#include "framework/Quillworks_QuillComponentManager.h"
#include "physics/Physics_PhysicsEngine.h"
#include "framework/Quillworks_ScriptHost.h"
#include "math/Math_Matrix4.h"

#include <cstring>

namespace Quillworks {

namespace {
// Shared by all objects; after ResetIdCounter the next object made gets id 0 again.
int g_idCounter = 0;

// False when no engine access is current.
bool IsServerSide()
{
    EngineAccess* game = EngineAccess::GetCurrent();
    return game && game->IsServer();
}

const Core::String& NameOf(const GameObject* object)
{
    return object->GetName();
}

// Collision results name the objects they hand out through this.
struct InstallOwnerNameReader {
    // Built during static initialisation, installing NameOf as the reader that collision results
    // use to name owners.
    InstallOwnerNameReader() { CollisionResultsHandle::SetOwnerNameReader(&NameOf); }
};

const InstallOwnerNameReader g_installOwnerNameReader;

} // namespace

QUILL_REGISTER_CLASS(Quillworks::GameObject, "Quillworks::GameObject")

void GameObject::InitialiseDefaults()
{
    m_scriptCopied = false;
    m_scriptSource = nullptr;
    m_script = nullptr;
    m_scriptEnabled = false;
    m_scriptStarted = false;
    m_networkStream = nullptr;
    m_position = Math::Point2D(0.0f, 0.0f);
    m_center = Math::Point2D(0.0f, 0.0f);
    m_rotation = 0.0f;
    m_mountSupport = nullptr;
    m_layer = nullptr;
    m_container = nullptr;
    m_scaleX = 1.0f;
    m_scaleY = 1.0f;
    m_opacity = 1.0f;
    m_color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f);
    m_lifeTime = 0.0f;
    m_age = 0.0f;
    m_zOrder = 0.0f;
    // Copies also pass through here, so a clone gets a fresh id rather than its source's.
    m_id = g_idCounter++;
    m_collisionId = 0;
    m_physicsId = 0;
    m_released = false;
    m_destroyRequested = false;
    m_transformEnabled = true;
    m_releaseDone = false;
    m_netTargetPosition = Math::Point2D(0.0f, 0.0f);
    m_netTargetRotation = 0.0f;
    m_netTargetPending = false;
    m_networkPrototypeName.assign(1, '0');
}

GameObject::GameObject() : m_node(new Engine::TransformationGroup())
{
    InitialiseDefaults();
}

// The state is unused; only the enabled script flag differs from the default constructor.
GameObject::GameObject(lua_State* state) : m_node(new Engine::TransformationGroup())
{
    (void)state;
    InitialiseDefaults();
    m_scriptEnabled = true;
}

GameObject::GameObject(const GameObject& other) : Core::Object(other), m_node(new Engine::TransformationGroup())
{
    InitialiseDefaults();
    // The new node takes only the source's visibility; the pose is copied field by field below.
    m_node->SetVisible(other.m_node->IsVisible(), false);
    m_name = other.m_name;
    m_position = other.m_position;
    m_center = other.m_center;
    m_rotation = other.m_rotation;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    m_lifeTime = other.m_lifeTime;
    m_age = other.m_age;
    m_zOrder = other.m_zOrder;
    m_color = other.m_color;
    m_opacity = other.m_opacity;
    // A clone always starts in play: copying the released flags would leave
    // its own collision and physics registrations behind when it goes.
    m_destroyRequested = other.m_destroyRequested;
    m_transformEnabled = other.m_transformEnabled;
    m_scriptEnabled = other.m_scriptEnabled;
    m_scriptFile = other.m_scriptFile;
    m_scriptStarted = other.m_scriptStarted;

    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (other.m_collisionId != 0 && collision) {
        // Registered at the copy's position with the copy as owner, so collision results name the
        // copy.
        m_collisionId = collision->CloneObject(other.m_collisionId, m_position, this);
        // The copy starts at rest where it is placed, not sweeping from the source's pose.
        if (Collision2D::DynamicObject* object = GetCollisionObject())
            object->ResetMotion();
    }
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    // A body is cloned only when the source had one; otherwise m_physicsId stays 0.
    if (other.m_physicsId != 0 && physics)
        m_physicsId = physics->CloneRigidBody(other.m_physicsId, this);

    // Kept so RunScript can load the source's chunk instead of reading the file again.
    m_scriptSource = other.m_script;
    ScriptHost* host = GetScriptHost();
    const bool copiesManaged =
        host && other.m_scriptEnabled && other.m_script && CloneGraph::MayCopyManaged(other.m_managedNames);
    // Without a host, an enabled and existing source script, and CloneGraph's consent to the
    // names, the copy keeps no managed names and gets no script here. CloneGraph::Copy still runs.
    if (!copiesManaged) {
        CloneGraph::Copy(other, *this, CloneGraph::Objects(), CloneGraph::Take());
        return;
    }
    m_scriptCopied = true;
    m_script = host->CreateScript();
    // Names are copied before the objects so the callback can pair copy i with name i and publish
    // it as a script global under that name.
    m_managedNames = other.m_managedNames;
    CloneGraph::Copy(other, *this, other.m_managedObjects, [this](std::size_t i, Core::Object* copy) {
        m_managedObjects.push_back(Core::Pointer<Core::Object>(copy));
        ScriptHost* host = GetScriptHost();
        if (copy && m_script && host)
            host->SetGlobalObject(m_script, m_managedNames[i].c_str(), copy);
    });
}

GameObject::~GameObject()
{
    // Returns at once when the release was already done.
    ReleaseObject();
    // Also when a file said the release was done: no link may outlive it.
    DetachMounts();
}

Core::Object* GameObject::CreateInstance()
{
    return new GameObject();
}

void GameObject::ResetIdCounter()
{
    g_idCounter = 0;
}

int GameObject::GetIdCounter()
{
    return g_idCounter;
}

void GameObject::SetIdCounter(int value)
{
    g_idCounter = value;
}

Lua::LuaScript* GameObject::GetScript()
{
    return m_script;
}

void GameObject::PushToScript(lua_State* state)
{
    Core::Object::PushUserdata(state, this, "GameObject");
}

Core::Object* GameObject::Clone() const
{
    return new GameObject(*this);
}

int GameObject::GetSize() const
{
    // The size of the GameObject part only, even for a derived object; heap memory behind strings
    // and vectors is not counted.
    return static_cast<int>(sizeof(*this));
}

// ---- script hooks ----

bool GameObject::ScriptReady() const
{
    ScriptHost* host = GetScriptHost();
    // A missing host or script, or a script the host reports as waiting, turns every hook into a
    // no-op.
    return host && m_script && !host->IsWaiting(m_script);
}

void GameObject::CallHook(const char* name)
{
    if (ScriptReady())
        GetScriptHost()->CallHook(m_script, name);
}

void GameObject::CallEnabledHook(const char* name)
{
    if (m_scriptEnabled)
        CallHook(name);
}

void GameObject::RunScript(bool callConstructor)
{
    ScriptHost* host = GetScriptHost();
    if (!host)
        return;
    if (!m_script)
        m_script = host->CreateScript();
    if (!m_script)
        return;
    host->SetGlobalObject(m_script, "self", this);
    if (!m_scriptSource || !host->LoadChunk(m_script, m_scriptSource)) {
        // Falls back to the file under the game directory's Resources\Scripts folder when the
        // source has no chunk or the chunk fails to load.
        host->LoadFile(m_script, GetGameDirectory() + "\\Resources\\Scripts\\" + m_scriptFile);
    }
    // Like every hook, not while the body waits.
    if (callConstructor && ScriptReady())
        host->CallHook(m_script, "Constructor");
    // Marked started even when Constructor was skipped because the script waited.
    m_scriptStarted = true;
}

void GameObject::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // On a refused charge the object is not stored, so no reference is taken and names and objects
    // stay index-aligned.
    if (!CloneGraph::ChargeEntry(this, name))
        return;
    m_managedObjects.push_back(Core::Pointer<Core::Object>(object));
    m_managedNames.push_back(name);
}

void GameObject::OnStart()
{
    CallEnabledHook("OnStart");
}

void GameObject::OnEnd()
{
    CallEnabledHook("OnEnd");
}

// ---- identity and lifecycle ----

bool GameObject::SetNetworkPrototypeName(const Core::String& name)
{
    // The new size is charged before assigning; on refusal the old name stays.
    if (!Core::ScriptObjectRegistry::ChargeField(this, &m_networkPrototypeName, name.size()))
        return false;
    m_networkPrototypeName = name;
    return true;
}

void GameObject::SetName(const Core::String& name)
{
    if (name == m_name)
        return;
    // The container gets the old and new name while m_name still holds the old one.
    if (m_container)
        m_container->RenameGameObject(this, m_name, name);
    m_name = name;
}

void GameObject::Destroy()
{
    // Once the object is released or a destroy was asked for, later calls do nothing.
    if (m_released || m_destroyRequested)
        return;
    // The flag goes first: a "Destroy" hook that destroys the object again
    // must find it set.
    m_destroyRequested = true;
    CallHook("Destroy");
    // Only the container removes the object; without one, it just stays flagged.
    if (m_container)
        m_container->RemoveGameObject(this);
}

void GameObject::ReleaseObject()
{
    if (m_releaseDone)
        return;
    m_layer = nullptr;
    // With no container left, a later SetName no longer re-files the object in the layer.
    m_container = nullptr;
    // Makes IsDestroyed true and Destroy a no-op from here on.
    m_released = true;
    DetachMounts();
    RemoveCollision();
    RemovePhysicalProperties();
    if (m_script) {
        if (ScriptHost* host = GetScriptHost())
            host->DestroyScript(m_script);
        m_script = nullptr;
    }
    // Managed objects are released, not deleted: someone else may still hold them.
    m_managedObjects.clear();
    m_managedNames.clear();
    // Set last; a second call, such as the destructor's, returns at the top.
    m_releaseDone = true;
}

bool GameObject::CreateComponentManager(int unused)
{
    (void)unused;
    m_componentManager = new QuillComponentManager();
    // Replaces any manager attached before. True only where the current engine access is the
    // server.
    return IsServerSide();
}

QuillComponentManager* GameObject::GetComponentManager() const
{
    return static_cast<QuillComponentManager*>(m_componentManager.Get());
}

// ---- per-frame ----

void GameObject::Update(float dt)
{
    EngineAccess* game = EngineAccess::GetCurrent();
    // A replica on a networked client only eases toward its received pose; life time and the
    // script hook are skipped.
    if (game && game->IsNetworkGame() && m_netId && !game->IsServer()) {
        ReplicaUpdate(dt);
        return;
    }
    // A life time of 0 or less means unlimited. With 2 seconds and dt 0.5, age reaches 2.0 on the
    // fourth update, which is not past it. It reaches 2.5 on the fifth, which destroys the object
    // before its script hook.
    if (m_lifeTime > 0.0f) {
        m_age += dt;
        if (m_age > m_lifeTime) {
            Destroy();
            return;
        }
    }
    ScriptUpdate(dt);
    ApplyRenderState(dt);
}

void GameObject::ReplicaUpdate(float dt)
{
    // Each update closes half the gap to the network target: from x 0 toward 10 it goes 5, 7.5,
    // 8.75.
    const Math::Vector2D d = m_netTargetPosition - m_position;
    if (d.Length() > 0.0f)
        m_position = m_position + d * 0.5f;
    const float e = m_netTargetRotation - m_rotation;
    // A zero or NaN difference leaves the angle as it is.
    if (e > 0.0f || e < 0.0f)
        m_rotation = m_rotation + e * 0.5f;
    SetRotationAngle(m_rotation);
    SetPosition(m_position);
    ApplyRenderState(dt);
}

void GameObject::ScriptUpdate(float dt)
{
    if (m_scriptEnabled && ScriptReady())
        GetScriptHost()->CallHook(m_script, "Update", static_cast<double>(dt));
}

void GameObject::PostUpdate1(float dt)
{
    (void)dt;
}

void GameObject::PostUpdate2(float dt)
{
    (void)dt;
}

void GameObject::ApplyRenderState(float dt)
{
    (void)dt;
}

void GameObject::UpdateTransform()
{
    // When disabled, the node keeps whatever local matrix it had.
    if (!m_transformEnabled)
        return;
    // The matrix is a function of these values alone, so equal bits give
    // the matrix made last time.
    const float inputs[8] = {m_position.x, m_position.y, m_center.x, m_center.y,
                             m_zOrder,     m_rotation,   m_scaleX,   m_scaleY};
    // Bitwise comparison: 0.0 and -0.0 count as different, and a NaN with the same bits counts as
    // unchanged.
    if (!m_transformCached || std::memcmp(inputs, m_transformInputs, sizeof inputs) != 0) {
        // A move alone keeps the rotation's bits, so its matrix is reused.
        if (!m_rotationCached || std::memcmp(&m_rotation, &m_rotationInput, sizeof m_rotation) != 0) {
            m_rotationMatrix = Math::Matrix4::RotationZ(m_rotation);
            m_rotationInput = m_rotation;
            m_rotationCached = true;
        }
        // The middle three factors turn about m_center; the first places the object at position
        // minus center, with m_zOrder as depth.
        m_transformMatrix = Math::Matrix4::Translation(m_position.x - m_center.x, m_position.y - m_center.y, m_zOrder) *
                            Math::Matrix4::Translation(m_center.x, m_center.y, 0.0f) * m_rotationMatrix *
                            Math::Matrix4::Translation(-m_center.x, -m_center.y, 0.0f) *
                            Math::Matrix4::Scale(m_scaleX, m_scaleY, 1.0f);
        std::memcpy(m_transformInputs, inputs, sizeof inputs);
        m_transformCached = true;
    }
    m_node->SetLocalMatrix(m_transformMatrix);
}

// ---- network identity ----

bool GameObject::IsNetworkReplica() const
{
    // Unlike IsNetworkObject, false on the host.
    return m_netId && !IsServerSide();
}

} // namespace Quillworks
