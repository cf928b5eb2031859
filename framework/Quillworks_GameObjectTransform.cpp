// Pose, scale, visibility and mounting of a game object.
#include "collision/Collision_CollisionEngine.h"
#include "framework/Quillworks_Angles.h"
#include "framework/Quillworks_EngineAccess.h"
#include "framework/Quillworks_GameObject.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>
#include <cmath>

namespace Quillworks {

void GameObject::PushPoseToEngines(bool old)
{
    // Collision gets the old or the current position as the flag says; each engine is skipped when
    // it is absent or when this object's id in it is 0.
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        if (m_collisionId != 0) {
            if (old)
                collision->SetObjectOldPosition(m_collisionId, m_position);
            else
                collision->SetObjectPosition(m_collisionId, m_position);
        }
    }
    // The physics body always gets the plain position, whichever flag was given.
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine())
        if (m_physicsId != 0)
            physics->SetRigidBodyPosition(m_physicsId, m_position);
}

void GameObject::CarryMounts(const Math::Vector2D& delta, float angle)
{
    // Copied: a rider's move may change this list (a rider released on the way).
    const std::vector<GameObject*> mounts = m_mounts;
    // Each rider is handed this object's new position, which MoveWithSupport uses as the pivot for
    // any turn.
    for (GameObject* mounted : mounts)
        mounted->MoveWithSupport(m_position, delta, angle);
    // This object's own transform is updated only after all riders have moved.
    UpdateTransform();
}

void GameObject::MoveTo(const Math::Point2D& p, bool old)
{
    // The delta is taken before m_position changes. Moving from (10, 5) to (13, 9) gives (3, 4),
    // and every rider, at any depth, shifts by (3, 4).
    const Math::Vector2D delta = p - m_position;
    m_position = p;
    PushPoseToEngines(old);
    // Angle 0: a move never turns the riders.
    CarryMounts(delta, 0.0f);
}

void GameObject::SetPosition(const Math::Point2D& p)
{
    MoveTo(p, false);
}

void GameObject::SetOldPosition(const Math::Point2D& p)
{
    MoveTo(p, true);
}

void GameObject::SetCenter(const Math::Point2D& c)
{
    // Unlike a move or a turn, a centre change is not passed on to riders.
    m_center = c;
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine())
        if (m_collisionId != 0)
            collision->SetObjectCenter(m_collisionId, c);
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine()) {
        Physics2D::MassProperties mass;
        // The centre of mass follows only when the engine returns mass properties for this id;
        // otherwise the body keeps its own.
        if (m_physicsId != 0 && physics->GetMassProperties(m_physicsId, mass)) {
            mass.SetCenterOfMass(c);
            physics->SetMassProperties(m_physicsId, mass);
        }
    }
    UpdateTransform();
}

void GameObject::SetCenterX(float x)
{
    SetCenter(Math::Point2D(x, m_center.y));
}

void GameObject::SetCenterY(float y)
{
    SetCenter(Math::Point2D(m_center.x, y));
}

void GameObject::TurnTo(float degrees, bool old)
{
    // Riders get the change, not the new angle: turning from 30 to 90 passes 60, so a rider at 10
    // ends at 70.
    const float change = degrees - m_rotation;
    m_rotation = degrees;
    if (Collision2D::CollisionEngine* collision = GetGameCollisionEngine()) {
        if (m_collisionId != 0) {
            if (old)
                collision->SetObjectOldOrientation(m_collisionId, m_rotation);
            else
                collision->SetObjectOrientation(m_collisionId, m_rotation);
        }
    }
    if (Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine())
        if (m_physicsId != 0)
            physics->SetRigidBodyOrientation(m_physicsId, m_rotation);
    // Zero delta: a turn swings the riders around this object's position without shifting them.
    CarryMounts(Math::Vector2D(0.0f, 0.0f), change);
}

void GameObject::SetRotationAngle(float degrees)
{
    TurnTo(degrees, false);
}

void GameObject::SetOldRotationAngle(float degrees)
{
    TurnTo(degrees, true);
}

void GameObject::SetDirection(float x, float y)
{
    // Only the angle of (x, y) is kept and its length is lost, so GetDirection later returns a
    // unit vector.
    SetRotationAngle(RadiansToDegrees(Atan2f(y, x)));
}

void GameObject::SetDirectionX(float x)
{
    // The other component comes from the unit vector of the current angle, not from any value set
    // before.
    const Math::Vector2D d = GetDirection();
    SetDirection(x, d.y);
}

void GameObject::SetDirectionY(float y)
{
    const Math::Vector2D d = GetDirection();
    SetDirection(d.x, y);
}

Math::Vector2D GameObject::GetDirection() const
{
    const float r = DegreesToRadians(m_rotation);
    return Math::Vector2D(std::cos(r), std::sin(r));
}

void GameObject::GetDirection(float& x, float& y) const
{
    const Math::Vector2D d = GetDirection();
    x = d.x;
    y = d.y;
}

void GameObject::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
    // Scale reaches only the transform; neither engine is told.
    UpdateTransform();
}

void GameObject::SetVisible(bool visible)
{
    m_node->SetVisible(visible, true);
}

bool GameObject::GetVisible() const
{
    return m_node->IsVisible();
}

// ---- mounting ----

bool GameObject::Mount(GameObject* m)
{
    // Returns false for null or for this object itself, and on the next line for one already
    // mounted here.
    if (!m || m == this)
        return false;
    if (std::find(m_mounts.begin(), m_mounts.end(), m) != m_mounts.end())
        return false;
    // A support that already rides (directly or not) on m would close a
    // cycle, and moving either would recurse without end.
    for (GameObject* support = this; support; support = support->m_mountSupport)
        if (support == m)
            return false;
    // A rider has one support at a time, so it is first taken off its old one, which also clears
    // its support pointer before it is set to this.
    if (m->m_mountSupport)
        m->m_mountSupport->UnMount(m);
    m_mounts.push_back(m);
    m->m_mountSupport = this;
    return true;
}

void GameObject::UnMount(GameObject* m)
{
    if (!m || m == this)
        return;
    std::vector<GameObject*>::iterator it = std::find(m_mounts.begin(), m_mounts.end(), m);
    if (it == m_mounts.end())
        return;
    m->m_mountSupport = nullptr;
    m_mounts.erase(it);
}

void GameObject::DetachMounts()
{
    // Only riders still pointing back at this object are released; their own riders stay mounted
    // on them.
    for (GameObject* mounted : m_mounts)
        if (mounted->m_mountSupport == this)
            mounted->m_mountSupport = nullptr;
    m_mounts.clear();
    if (m_mountSupport)
        m_mountSupport->UnMount(this);
    // Cleared even when the support did not list this object, where UnMount would have returned
    // without touching it.
    m_mountSupport = nullptr;
}

void GameObject::MoveWithSupport(const Math::Point2D& p, const Math::Vector2D& delta, float angle)
{
    Collision2D::CollisionEngine* collision = GetGameCollisionEngine();
    Physics2D::PhysicsEngine* physics = GetGamePhysicsEngine();
    // The callers pass either a turn with zero delta (TurnTo) or a delta with angle 0 (MoveTo), so
    // one of the two steps is idle. A turn moves p to the origin, rotates, then moves back, so the
    // rider swings about p.
    if (angle != 0.0f) {
        const Math::Matrix4 m = Math::Matrix4::Translation(p.x, p.y, 0.0f) * Math::Matrix4::RotationZ(angle) *
                                Math::Matrix4::Translation(-p.x, -p.y, 0.0f);
        const Math::Vector3D turned = m * Math::Vector3D(m_position.x, m_position.y, 0.0f);
        m_position = Math::Point2D(turned.x, turned.y);
        // The rider's own angle changes by the same amount as its support's.
        m_rotation += angle;
        if (collision && m_collisionId != 0)
            collision->SetObjectOrientation(m_collisionId, m_rotation);
        if (physics && m_physicsId != 0)
            physics->SetRigidBodyOrientation(m_physicsId, m_rotation);
    }
    m_position = m_position + delta;
    // A rider's engines always get its current position and orientation, never the old ones, even
    // when its support was set through an old setter.
    if (collision && m_collisionId != 0)
        collision->SetObjectPosition(m_collisionId, m_position);
    if (physics && m_physicsId != 0)
        physics->SetRigidBodyPosition(m_physicsId, m_position);
    const std::vector<GameObject*> mounts = m_mounts;
    for (GameObject* mounted : mounts)
        mounted->MoveWithSupport(p, delta, angle);
    UpdateTransform();
}

} // namespace Quillworks
