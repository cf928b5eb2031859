// Turning the collision results of the frame into physics contacts.
#include "collision/Collision_CollisionEngine.h"
#include "collision/Collision_CollisionResults.h"
#include "framework/Quillworks_Game.h"
#include "framework/Quillworks_GameObject.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Quillworks {

namespace {

// Shared with the contact loops: BuildContacts clears it before each GetContactProperties call and
// reads it right after. So a SetOneWayCollision(true) made during that call files only that one
// contact against body 0.
bool g_oneWayContact = false;

// Null when the id names no collision object; otherwise that object's owner.
GameObject* OwnerOf(Collision2D::CollisionEngine& collision, Collision2D::CollisionId id)
{
    Collision2D::MainCollisionObject* object = collision.GetCollisionObject(id);
    return object ? object->GetOwner() : nullptr;
}

} // namespace

void Game::SetOneWayCollision(bool oneWay)
{
    g_oneWayContact = oneWay;
}

bool Game::GetOneWayCollision()
{
    return g_oneWayContact;
}

// Physics callback: the user data must be the Game, and null user data builds nothing.
void Game::OnPhysicsContacts(Physics2D::PhysicsEngine* engine, void* game)
{
    (void)engine;
    if (game)
        static_cast<Game*>(game)->BuildContacts();
}

// Walks every rigid body whose data is a GameObject with collision results, and gives the physics
// engine one contact per intersected point. Records against other collision objects come first,
// then the static line segment and circle results. Both engines are dereferenced without a test,
// so they must exist.
void Game::BuildContacts()
{
    Physics2D::PhysicsEngine& physics = *m_physicsEngine;
    Collision2D::CollisionEngine& collision = *m_collisionEngine;
    // Copied: a hook may add or remove bodies.
    const std::vector<Core::Pointer<Physics2D::RigidBody>> bodies = physics.GetRigidBodyList();
    for (const Core::Pointer<Physics2D::RigidBody>& body : bodies) {
        if (!body)
            continue;
        GameObject* owner = static_cast<GameObject*>(body->GetData());
        if (!owner)
            continue;
        const Collision2D::CollisionResults* results = owner->GetCollisionResults().GetResults();
        if (!results)
            continue;

        // Each loop here stops at the smaller of the live count and the vector size, so a count of
        // 5 over 3 stored records reads records 0 to 2.
        for (int r = 0; r < results->currentDGEO_CNumber && r < static_cast<int>(results->geometricResults.size()); ++r) {
            const Collision2D::DGEO_C& record = results->geometricResults[static_cast<std::size_t>(r)];
            GameObject* other = OwnerOf(collision, record.id);
            const Math::Point2D anchorA = record.contactPosition;
            // Anchor B is the other object's own contact position, taken from its record that
            // points back at this owner, and the last matching record wins. Without such a record
            // it is the other's position, or the origin when the record has no owner.
            Math::Point2D anchorB = other ? other->GetPosition() : Math::Point2D(0.0f, 0.0f);
            if (other) {
                const Collision2D::CollisionResults* otherResults = other->GetCollisionResults().GetResults();
                if (otherResults) {
                    for (int k = 0; k < otherResults->currentDGEO_CNumber &&
                                    k < static_cast<int>(otherResults->geometricResults.size());
                         ++k) {
                        const Collision2D::DGEO_C& back = otherResults->geometricResults[static_cast<std::size_t>(k)];
                        if (OwnerOf(collision, back.id) == owner)
                            anchorB = back.contactPosition;
                    }
                }
            }
            // 0 is passed as the second body when the collided object has no owner.
            const int32_t otherBody = other ? other->GetPhysicsId() : 0;
            auto addShapeContacts = [&](const Collision2D::ShapeContact_C& shape) {
                // At most four points per shape: a shape reporting 6 intersected points yields
                // contacts for points 0 to 3 only.
                for (uint32_t i = 0; i < shape.numberOfIntersectedPoints && i < 4; ++i) {
                    float restitution = 0.3f;
                    float friction = 0.5f;
                    g_oneWayContact = false;
                    // 0.3 and 0.5 are defaults that GetContactProperties may overwrite; a false
                    // result drops this point without a contact.
                    if (!GetContactProperties(owner, other, restitution, friction))
                        continue;
                    Core::Pointer<Physics2D::Contact> contact(
                        new Physics2D::Contact(shape.contactPoint[i], shape.normal[i], anchorA, anchorB,
                                               shape.penetrationDistance, restitution, friction, true));
                    // Dynamic contacts pass true as Contact's last argument where static ones pass
                    // false. With the one-way flag set, the contact goes against body 0 instead of
                    // the other body.
                    physics.AddContact(owner->GetPhysicsId(), g_oneWayContact ? 0 : otherBody, contact);
                }
            };
            for (int s = 0; s < record.currentLineSegmentsNumber && s < static_cast<int>(record.lineSegments.size()); ++s)
                addShapeContacts(record.lineSegments[static_cast<std::size_t>(s)]);
            for (int s = 0; s < record.currentCirclesNumber && s < static_cast<int>(record.circles.size()); ++s)
                addShapeContacts(record.circles[static_cast<std::size_t>(s)]);
        }

        auto addStaticContacts = [&](const Collision2D::ShapeContact_C& shape) {
            for (uint32_t i = 0; i < shape.numberOfIntersectedPoints && i < 4; ++i) {
                float restitution = 0.3f;
                float friction = 0.5f;
                g_oneWayContact = false;
                // Static results have no partner object, so properties are asked with null, anchor
                // A is the shape's contact position and anchor B the origin.
                if (!GetContactProperties(owner, nullptr, restitution, friction))
                    continue;
                Core::Pointer<Physics2D::Contact> contact(
                    new Physics2D::Contact(shape.contactPoint[i], shape.normal[i], shape.contactPosition,
                                           Math::Point2D(0.0f, 0.0f), shape.penetrationDistance, restitution,
                                           friction, false));
                // Always against body 0, whatever the one-way flag holds.
                physics.AddContact(owner->GetPhysicsId(), 0, contact);
            }
        };
        for (int r = 0; r < results->currentLNS_CNumber && r < static_cast<int>(results->staticLineSegmentResults.size()); ++r)
            addStaticContacts(results->staticLineSegmentResults[static_cast<std::size_t>(r)]);
        for (int r = 0; r < results->currentCIR_CNumber && r < static_cast<int>(results->staticCircleResults.size()); ++r)
            addStaticContacts(results->staticCircleResults[static_cast<std::size_t>(r)]);
    }
}

} // namespace Quillworks
