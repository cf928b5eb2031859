// Collision and physics registrations of a game object.
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionLayer.h"
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_TileMap.h"
#include "collision/dynamic/Collision_DynamicObject.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_GameObject.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

namespace Quillworks {

Collision2D::CollisionId GameObject::AddCollision(Collision2D::DynamicObject* object, uint8_t layer)
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    // Returns id 0, changing nothing, for a null object or when there is no collision engine.
    if (!object || !collision)
        return 0;
    // A second registration would leave the first one in the engine with
    // this object as its owner after the object is gone.
    RemoveCollision();
    object->SetOwner(this);
    // The engine places the object at the game object's current position. A returned id of 0 means
    // it was refused.
    m_collisionId = collision->AddObject(object, layer, m_position);
    if (m_collisionId != 0)
        object->ResetMotion();
    return m_collisionId;
}

void GameObject::RemoveCollision()
{
    // An id of 0 means the object is not registered, so a repeated call does nothing.
    if (m_collisionId == 0)
        return;
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine())
        collision->RemoveObject(m_collisionId);
    // The id is cleared even when no engine was reachable to remove the entry.
    m_collisionId = 0;
}

Collision2D::DynamicObject* GameObject::GetCollisionObject() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (!collision || m_collisionId == 0)
        return nullptr;
    uint32_t index;
    uint8_t layer, z;
    Collision2D::DecodeCollisionId(m_collisionId, index, layer, z);
    // The index part of the id tells the kind of object: above kDynamicObjectBase it is a dynamic
    // object, and strictly between kTileMapBase and kDynamicObjectBase it is a tile map. An index
    // equal to kDynamicObjectBase gives null from both getters.
    if (index <= Collision2D::kDynamicObjectBase)
        return nullptr;
    // Null if the engine's entry is another DynamicObjectBase subclass.
    return dynamic_cast<Collision2D::DynamicObject*>(collision->GetDynamicObject(m_collisionId));
}

Collision2D::TileMap* GameObject::GetTileMapCollisionObject() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (!collision || m_collisionId == 0)
        return nullptr;
    uint32_t index;
    uint8_t layer, z;
    Collision2D::DecodeCollisionId(m_collisionId, index, layer, z);
    if (index <= Collision2D::kTileMapBase || index >= Collision2D::kDynamicObjectBase)
        return nullptr;
    return collision->GetTileMap(m_collisionId);
}

bool GameObject::ObjectInCollision() const
{
    const Collision2D::CollisionResults* results = GetCollisionResults().GetResults();
    // True when any of the five current counts is nonzero. False when there are no results.
    return results && (results->currentCIR_CNumber != 0 || results->currentLNS_CNumber != 0 ||
                       results->currentTMAP_CNumber != 0 || results->currentBRECT_CNumber != 0 ||
                       results->currentDGEO_CNumber != 0);
}

CollisionResultsHandle GameObject::GetCollisionResults() const
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    if (!collision || m_collisionId == 0)
        return CollisionResultsHandle();
    return CollisionResultsHandle(collision->GetResults(m_collisionId));
}

// ---- physics ----

bool GameObject::AddPhysicalProperties(const Physics2D::MassProperties& mass, int solverKind)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    // A second body is refused, because m_physicsId must be 0 first. AddCollision, by contrast,
    // replaces its registration.
    if (!physics || m_physicsId != 0)
        return false;
    Core::Pointer<Physics2D::RigidBody> body(
        new Physics2D::RigidBody(mass, solverKind, &BodyUpdateCallback, &BodyPostCollisionCallback, this));
    // The body starts from the object's current position and rotation.
    body->SetPosition(m_position);
    body->SetOrientation(m_rotation);
    m_physicsId = physics->AddRigidBody(body);
    return m_physicsId != 0;
}

bool GameObject::RemovePhysicalProperties()
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    if (!physics || m_physicsId == 0)
        return false;
    physics->RemoveRigidBody(m_physicsId);
    m_physicsId = 0;
    return true;
}

bool GameObject::SetMassProperties(const Physics2D::MassProperties& mass)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    // Like the other wrappers below, this returns false without a physics engine. Otherwise it
    // returns the engine's result for m_physicsId.
    return physics && physics->SetMassProperties(m_physicsId, mass);
}

bool GameObject::GetMassProperties(Physics2D::MassProperties& out) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->GetMassProperties(m_physicsId, out);
}

bool GameObject::GetCenterOfMass(Math::Point2D& out) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->GetRigidBodyCenterOfMass(m_physicsId, out);
}

bool GameObject::SetVelocity(const Math::Vector2D& v)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->SetRigidBodyVelocity(m_physicsId, v);
}

bool GameObject::GetVelocity(Math::Vector2D& out) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->GetRigidBodyVelocity(m_physicsId, out);
}

bool GameObject::SetAngularVelocity(float degreesPerSecond)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->SetRigidBodyAngularVelocity(m_physicsId, degreesPerSecond);
}

bool GameObject::GetAngularVelocity(float& out) const
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->GetRigidBodyAngularVelocity(m_physicsId, out);
}

bool GameObject::SetSpeed(float speed)
{
    Math::Vector2D v;
    if (!GetVelocity(v))
        return false;
    // Keeps the direction and changes the length. For example, velocity (3,4) with speed 10
    // normalizes to (0.6,0.8) and becomes (6,8).
    return SetVelocity(Math::Normalized(v) * speed);
}

bool GameObject::GetSpeed(float& out) const
{
    Math::Vector2D v;
    if (!GetVelocity(v))
        return false;
    // For velocity (3,4) this gives 5.
    out = v.Length();
    return true;
}

bool GameObject::SetVelocityDirection(const Math::Vector2D& d)
{
    float speed;
    if (!GetSpeed(speed))
        return false;
    // Keeps the speed and takes only the direction of d. For example, speed 5 with d = (0,2) gives
    // (0,5).
    return SetVelocity(Math::Normalized(d) * speed);
}

bool GameObject::GetVelocityDirection(Math::Vector2D& out) const
{
    Math::Vector2D v;
    if (!GetVelocity(v))
        return false;
    out = Math::Normalized(v);
    return true;
}

bool GameObject::AddForce(const Core::Pointer<Physics2D::Force>& force)
{
    int32_t index;
    // The assigned index is discarded.
    return AddForce(force, index);
}

bool GameObject::AddForce(const Core::Pointer<Physics2D::Force>& force, int32_t& index)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->AddRigidBodyForce(m_physicsId, force, index);
}

bool GameObject::RemoveForce(int32_t index)
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->RemoveRigidBodyForce(m_physicsId, index);
}

bool GameObject::RemoveAllForces()
{
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    return physics && physics->RemoveAllRigidBodyForces(m_physicsId);
}

void GameObject::BodyUpdateCallback(Physics2D::RigidBody* body, void* object)
{
    GameObject* owner = static_cast<GameObject*>(object);
    if (!body || !owner)
        return;
    // Copies the body's position and orientation onto the game object.
    owner->SetPosition(body->GetPosition());
    owner->SetRotationAngle(body->GetOrientation());
}

void GameObject::BodyPostCollisionCallback(Physics2D::RigidBody* body, void* object)
{
    GameObject* owner = static_cast<GameObject*>(object);
    if (!body || !owner)
        return;
    // Records the body's pose as the object's old position and rotation.
    owner->SetOldPosition(body->GetPosition());
    owner->SetOldRotationAngle(body->GetOrientation());
}

void GameObject::RelinkBodyCallbacks(const std::vector<Core::Pointer<Physics2D::RigidBody>>& bodies)
{
    // Sets both callbacks again on each non-null body. The object pointer each body carries is not
    // touched here.
    for (const Core::Pointer<Physics2D::RigidBody>& body : bodies) {
        if (!body)
            continue;
        body->SetUpdateCallback(&BodyUpdateCallback);
        body->SetPostCollisionCallback(&BodyPostCollisionCallback);
    }
}

} // namespace Quillworks
