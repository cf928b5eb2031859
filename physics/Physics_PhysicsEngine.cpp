/*
 * Implements the world's bookkeeping: a table of bodies addressed by ids from 1, joints and
 * contacts that take the static body for a missing side, per-body accessors by id, and saving and
 * loading the whole world. An id is one more than the body's index in bodies; removed ids go on
 * the freeIds stack and AddRigidBody hands them out again before the table grows. The registered
 * set follows the live entries of bodies, so a body sits in the table at most once. Load replaces
 * the world through Reset only after the free stack and body count read back, then rebuilds the
 * tables and reapplies the process-wide settings through guarded setters.
 */
#include "physics/Physics_PhysicsEngine.h"

#include "core/Core_ClassRegistry.h"

#include <algorithm>
#include <cmath>

#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {

// Runs `use` on the body with this id; false when there is none.
template <class Use>
bool WithBody(const PhysicsEngine& engine, int32_t id, Use use) {
    // GetRigidBody gives an empty pointer both for an id out of range and for a removed slot, so
    // both count as no body.
    RigidBody* b = engine.GetRigidBody(id).Get();
    if (!b) return false;
    use(*b);
    return true;
}

} // namespace

PhysicsEngine::PhysicsEngine()
    : contactListUpdate(nullptr),
      contactListUpdateData(nullptr),
      maxCarriedContacts(500),
      maxCarriedPerContact(25) {
    // Process-wide, not per engine: every engine built sets the same infinity and then installs
    // its own static body as the shared one.
    WorldSettings::SetPlusInfinity(3.4028235e38f);
    // The static body is built from zero mass properties at the origin and is never put in the id
    // table, so no id names it.
    staticBody = new RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), 0, nullptr, nullptr, nullptr);
    WorldSettings::SetStaticBody(staticBody.Get());
}

PhysicsEngine::~PhysicsEngine() {
    // The solver is released before the lists that hold the bodies and constraints are emptied.
    solver.Release();
    constraintBodies.clear();
    joints.clear();
    contacts.clear();
    previousContacts.clear();
    activeConstraints.clear();
    islandBodies.clear();
    carriedContacts.clear();
    bodies.clear();
    // Only clears the shared static body if it is still this engine's; another engine built later
    // may have installed its own.
    if (WorldSettings::GetStaticBody() == staticBody.Get()) WorldSettings::SetStaticBody(nullptr);
    staticBody.Reset();
}

int32_t PhysicsEngine::AddRigidBody(const Core::Pointer<RigidBody>& body) {
    RigidBody* b = body.Get();
    // A second registration would integrate the body twice per frame.
    if (!b || registered.count(b)) return 0;
    b->UpdateTransform(false);
    registered.insert(b);
    // With no free id the table grows: holding 3 slots, the body goes to index 3 and gets id 4.
    if (freeIds.empty()) {
        bodies.push_back(body);
        return static_cast<int32_t>(bodies.size());
    }
    // Free ids are reused last-in first-out: after removing id 2 and then id 5, the next body gets
    // 5.
    const int32_t id = freeIds.back();
    freeIds.pop_back();
    bodies[static_cast<size_t>(id) - 1] = body;
    return id;
}

// The copy is a new body carrying the given user data and gets its own id through AddRigidBody; 0
// when the source id names no body.
int32_t PhysicsEngine::CloneRigidBody(int32_t id, void* userData) {
    Core::Pointer<RigidBody> source = GetRigidBody(id);
    if (!source.Get()) return 0;
    Core::Pointer<RigidBody> copy(new RigidBody(*source, userData));
    return AddRigidBody(copy);
}

bool PhysicsEngine::RemoveRigidBody(int32_t id) {
    // Rejects ids below 1, past the table, or whose slot is already empty, so a repeated remove
    // returns false.
    if (id <= 0 || static_cast<size_t>(id) > bodies.size() || !bodies[id - 1].Get()) return false;
    Core::Pointer<RigidBody> body = bodies[id - 1];
    // The slot is emptied, not erased, so the ids of the other bodies keep their indexes.
    bodies[id - 1].Reset();
    registered.erase(body.Get());
    // Joints on the removed body stay in the list, re-pointed at the static body and prepared
    // again with their new pair.
    for (const Core::Pointer<Joint>& j : joints) {
        if (j->GetBody1() == body.Get()) {
            j->SetBody1(staticBody.Get());
        } else if (j->GetBody2() == body.Get()) {
            j->SetBody2(staticBody.Get());
        } else {
            continue;
        }
        j->Prepare();
    }
    // Last frame's contacts too: a body removed from the contact callback
    // must not come back through the carry-over.
    auto touches = [&](const Core::Pointer<Contact>& c) {
        return c.Get() && (c->GetBody1() == body.Get() || c->GetBody2() == body.Get());
    };
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(), touches), contacts.end());
    previousContacts.erase(std::remove_if(previousContacts.begin(), previousContacts.end(), touches),
                           previousContacts.end());
    // The id goes on top of the free stack for the next AddRigidBody.
    freeIds.push_back(id);
    return true;
}

Core::Pointer<RigidBody> PhysicsEngine::GetRigidBody(int32_t id) const {
    if (id <= 0 || static_cast<size_t>(id) > bodies.size()) return Core::Pointer<RigidBody>();
    return bodies[id - 1];
}

RigidBody* PhysicsEngine::BodyById(int32_t id) const { return GetRigidBody(id).Get(); }

Joint* PhysicsEngine::AddJoint(int32_t id1, int32_t id2, const Core::Pointer<Joint>& joint) {
    if (!joint.Get()) return nullptr;
    RigidBody* b1 = BodyById(id1);
    RigidBody* b2 = BodyById(id2);
    // The bodies are set before the check below, so a refused joint still comes back holding the
    // static body on both sides.
    joint->SetBodies(b1 ? b1 : staticBody.Get(), b2 ? b2 : staticBody.Get());
    if (!b1 && !b2) return nullptr;
    // Both poses are refreshed before Prepare, in that order, and only then is the joint listed.
    joint->GetBody1()->UpdateTransform(false);
    joint->GetBody2()->UpdateTransform(false);
    joint->Prepare();
    joints.push_back(joint);
    return joint.Get();
}

// Removes the first entry holding this pointer; a joint not in the list is left alone.
void PhysicsEngine::RemoveJoint(Joint* joint) {
    for (auto it = joints.begin(); it != joints.end(); ++it) {
        if (it->Get() == joint) {
            joints.erase(it);
            return;
        }
    }
}

Contact* PhysicsEngine::AddContact(int32_t id1, int32_t id2, const Core::Pointer<Contact>& contact) {
    if (!contact.Get()) return nullptr;
    RigidBody* b1 = BodyById(id1);
    RigidBody* b2 = BodyById(id2);
    contact->SetBodies(b1 ? b1 : staticBody.Get(), b2 ? b2 : staticBody.Get());
    // A side that falls back to the static body gets its anchor reset to the origin.
    if (!b1) contact->SetAnchor1(Math::Point2D());
    if (!b2) contact->SetAnchor2(Math::Point2D());
    if (!b1 && !b2) return nullptr;
    // A normal too short to normalise would push by 1/|n|: drop it.
    if (!contact->HasUsableNormal()) return nullptr;
    contact->Prepare();
    contacts.push_back(contact);
    return contact.Get();
}

void PhysicsEngine::RemoveContact(Contact* contact) {
    // Unlike RemoveJoint, this drops every entry holding the pointer.
    contacts.erase(std::remove_if(contacts.begin(), contacts.end(),
                                  [&](const Core::Pointer<Contact>& c) { return c.Get() == contact; }),
                   contacts.end());
}

bool PhysicsEngine::SetMassProperties(int32_t id, const MassProperties& m) {
    return WithBody(*this, id, [&](RigidBody& b) { b.SetMassProperties(m); });
}

bool PhysicsEngine::GetMassProperties(int32_t id, MassProperties& out) const {
    return WithBody(*this, id, [&](RigidBody& b) { out = b.GetMassProperties(); });
}

bool PhysicsEngine::SetRigidBodyPosition(int32_t id, const Math::Vector2D& p) {
    return WithBody(*this, id, [&](RigidBody& b) { b.SetPosition(p); });
}

bool PhysicsEngine::GetRigidBodyPosition(int32_t id, Math::Point2D& out) const {
    return WithBody(*this, id, [&](RigidBody& b) { out = b.GetPosition(); });
}

bool PhysicsEngine::SetRigidBodyOrientation(int32_t id, float degrees) {
    return WithBody(*this, id, [&](RigidBody& b) { b.SetOrientation(degrees); });
}

bool PhysicsEngine::GetRigidBodyOrientation(int32_t id, float& out) const {
    return WithBody(*this, id, [&](RigidBody& b) { out = b.GetOrientation(); });
}

bool PhysicsEngine::SetRigidBodyVelocity(int32_t id, const Math::Vector2D& v) {
    // Velocities are scaled on the way in and unscaled on the way out: with scale 2, setting (1,
    // 0) stores (2, 0) and reading back gives (1, 0); positions pass through unscaled.
    return WithBody(*this, id, [&](RigidBody& b) { b.SetVelocity(v * GetScale()); });
}

bool PhysicsEngine::GetRigidBodyVelocity(int32_t id, Math::Vector2D& out) const {
    return WithBody(*this, id, [&](RigidBody& b) { out = b.GetVelocity() / GetScale(); });
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(int32_t id, float degreesPerSecond) {
    return WithBody(*this, id, [&](RigidBody& b) { b.SetAngularVelocity(degreesPerSecond); });
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(int32_t id, float& out) const {
    return WithBody(*this, id, [&](RigidBody& b) { out = b.GetAngularVelocity(); });
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(int32_t id, Math::Point2D& out) const {
    return WithBody(*this, id, [&](RigidBody& b) { out = b.GetCenterOfMass(); });
}

bool PhysicsEngine::AddRigidBodyForce(int32_t id, const Core::Pointer<Force>& force, int32_t& index) {
    // index is written only when the body exists; otherwise the caller's value is left as it was.
    return WithBody(*this, id, [&](RigidBody& b) { index = b.AddForce(force); });
}

bool PhysicsEngine::RemoveRigidBodyForce(int32_t id, int32_t index) {
    RigidBody* b = GetRigidBody(id).Get();
    if (!b) return false;
    return b->RemoveForce(index);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(int32_t id) {
    RigidBody* b = GetRigidBody(id).Get();
    if (!b) return false;
    return b->RemoveAllForces();
}

// Accuracy has a floor of 10 iterations: asking for 3 gives 10, asking for 50 keeps 50.
void PhysicsEngine::SetAccuracy(uint32_t iterations) { solver.SetIterations(iterations < 10 ? 10 : iterations); }

void PhysicsEngine::Reset() {
    // A reset from a body's callback comes in the middle of a pass: no body
    // may keep a slot into the solver's arrays.
    ClearSlots();
    // The static body, solver settings, carry-over limits and process-wide settings are kept;
    // after the clear the next body gets id 1.
    bodies.clear();
    registered.clear();
    freeIds.clear();
    constraintBodies.clear();
    joints.clear();
    contacts.clear();
    islandBodies.clear();
    carriedContacts.clear();
    previousContacts.clear();
    activeConstraints.clear();
}

// Writes in the exact order Load reads: leading integer, base object, static body, free stack,
// bodies, constraint bodies, joints, solver, carry limits, then six settings.
void PhysicsEngine::Save(Core::File* f) {
    // Load reads this leading integer and discards it.
    Stream::WriteInt(f, 245);
    Core::Object::Save(f);
    f->WriteObject(staticBody.Get());
    Stream::WriteFreeStack(f, freeIds);
    Stream::WriteInt(f, static_cast<int32_t>(bodies.size()));
    // Empty slots are written too, so the count and positions keep each body's id.
    for (const Core::Pointer<RigidBody>& b : bodies) f->WriteObject(b.Get());
    Stream::WriteInt(f, static_cast<int32_t>(constraintBodies.size()));
    for (const Core::Pointer<RigidBody>& b : constraintBodies) f->WriteObject(b.Get());
    Stream::WriteInt(f, static_cast<int32_t>(joints.size()));
    for (const Core::Pointer<Joint>& j : joints) f->WriteObject(j.Get());
    solver.Save(f);
    Stream::WriteInt(f, maxCarriedContacts);
    Stream::WriteInt(f, maxCarriedPerContact);
    Stream::WriteFloat(f, GetPlusInfinity());
    Stream::WriteFloat(f, GetSimulationStep());
    Stream::WriteFloat(f, GetSimulationInverseStep());
    Stream::WriteFloat(f, GetMaximumSimulationStep());
    Stream::WriteFloat(f, GetScale());
    Stream::WriteFloat(f, GetEpsilon());
}

// Counts are bounded by what the file holds; the settings go through the
// same guards as their setters, duplicate bodies and free ids that do not
// name an empty element are dropped, so a damaged file cannot leave a
// world that divides by zero or overwrites a live body later.
void PhysicsEngine::Load(Core::File* f) {
    // The leading integer is read and not checked.
    Stream::ReadInt(f);
    Core::Object::Load(f);
    // The static body is replaced only when the file yields a RigidBody; otherwise the one in use
    // stays.
    if (RigidBody* s = f->ReadObjectAs<RigidBody>()) {
        staticBody = s;
        WorldSettings::SetStaticBody(s);
    }

    std::vector<int32_t> readFree;
    // A bad free stack or body count returns before Reset, leaving the world in use untouched.
    if (!Stream::ReadFreeStack(f, readFree)) return;

    uint32_t bodyCount = 0;
    if (!f->ReadCount(bodyCount, 1)) return;
    // The file's world replaces the one in use, joints and contacts included.
    Reset();
    // The table takes the saved size so each body keeps its saved id; refused entries stay as
    // empty slots.
    bodies.resize(bodyCount);
    for (uint32_t i = 0; i < bodyCount && !f->Failed(); ++i) {
        RigidBody* b = f->ReadObjectAs<RigidBody>();
        // A body listed twice, or the static body, is refused like a second
        // AddRigidBody.
        if (b && b != staticBody.Get() && !registered.count(b)) {
            bodies[i] = b;
            registered.insert(b);
        }
    }
    // A free id is kept only if it is in range and its slot is empty: with 3 slots and slot 2
    // empty, the ids {2, 3, 7} keep only 2.
    Stream::RestoreFreeStack(readFree, freeIds, [&](int32_t id) {
        return id > 0 && static_cast<uint32_t>(id) <= bodyCount && !bodies[id - 1].Get();
    });

    uint32_t count = 0;
    // A failure from here on returns after Reset, leaving the bodies read so far and no later
    // parts.
    if (!f->ReadCount(count, 1)) return;
    for (uint32_t i = 0; i < count && !f->Failed(); ++i) {
        RigidBody* b = f->ReadObjectAs<RigidBody>();
        if (b) constraintBodies.push_back(b);
    }
    if (!f->ReadCount(count, 1)) return;
    for (uint32_t i = 0; i < count && !f->Failed(); ++i) {
        Joint* j = f->ReadObjectAs<Joint>();
        if (!j) continue;
        // A joint read without one of its bodies goes on with the static
        // body there, as one whose body was removed.
        if (!j->GetBody1() || !j->GetBody2()) {
            // Only the missing side is filled; a joint read with both bodies is not prepared again
            // here.
            if (!j->GetBody1()) j->SetBody1(staticBody.Get());
            if (!j->GetBody2()) j->SetBody2(staticBody.Get());
            j->Prepare();
        }
        joints.push_back(j);
    }

    solver.Load(f);
    // Reapplies the floor of 10 to the iteration count read from the file.
    SetAccuracy(solver.GetIterations());
    const int32_t carried = Stream::ReadInt(f);
    const int32_t perContact = Stream::ReadInt(f);
    // A negative limit in the file leaves the current value in place.
    if (carried >= 0) maxCarriedContacts = carried;
    if (perContact >= 0) maxCarriedPerContact = perContact;

    const float inf = Stream::ReadFloat(f);
    const float step = Stream::ReadFloat(f);
    const float inverseStep = Stream::ReadFloat(f);
    const float maxStep = Stream::ReadFloat(f);
    const float newScale = Stream::ReadFloat(f);
    const float eps = Stream::ReadFloat(f);
    // On any failed read none of the six settings change.
    if (f->Failed()) return;
    if (inf > 0.0f && std::isfinite(inf)) WorldSettings::SetPlusInfinity(inf);
    // Step and inverse step are set together, and only when both are finite and not negative.
    if (step >= 0.0f && std::isfinite(step) && inverseStep >= 0.0f && std::isfinite(inverseStep)) {
        WorldSettings::SetSteps(step, inverseStep);
    }
    // These two go straight to their setters and rely on the guards there.
    SetMaximumSimulationStep(maxStep);
    SetScale(newScale);
    if (eps >= 0.0f && std::isfinite(eps)) WorldSettings::SetEpsilon(eps);
}

} // namespace Physics2D

// Registers the class under its qualified name in the core class registry.
QUILL_REGISTER_CLASS(Physics2D::PhysicsEngine, "Physics2D::PhysicsEngine")
