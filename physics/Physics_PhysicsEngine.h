#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "physics/Physics_WorldSettings.h"

namespace Physics2D {

// The physics world: bodies by id (from 1), joints, contacts, the static
// body, and the two passes run around the collision pass every frame.
class PhysicsEngine : public Core::Object {
public:
    typedef void (*ContactListUpdate)(PhysicsEngine* engine, void* data);

    PhysicsEngine();
    ~PhysicsEngine() override;
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    void PushToScript(lua_State* state) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;

    // Bodies. A body already in the table is refused (0).
    int32_t AddRigidBody(const Core::Pointer<RigidBody>& body);
    int32_t CloneRigidBody(int32_t id, void* userData);
    bool RemoveRigidBody(int32_t id);
    Core::Pointer<RigidBody> GetRigidBody(int32_t id) const;
    const std::vector<Core::Pointer<RigidBody>>& GetRigidBodyList() const { return bodies; }

    // Joints and contacts; a missing side is the static body.
    Joint* AddJoint(int32_t id1, int32_t id2, const Core::Pointer<Joint>& joint);
    void RemoveJoint(Joint* joint);
    // A contact whose normal could not be made a unit vector is refused.
    Contact* AddContact(int32_t id1, int32_t id2, const Core::Pointer<Contact>& contact);
    void RemoveContact(Contact* contact);
    const std::vector<Core::Pointer<Joint>>& GetJoints() const { return joints; }
    const std::vector<Core::Pointer<Contact>>& GetContacts() const { return contacts; }
    const std::vector<Core::Pointer<Joint>>& GetActiveConstraints() const { return activeConstraints; }
    const std::vector<Core::Pointer<RigidBody>>& GetConstraintBodies() const { return constraintBodies; }
    const std::vector<int32_t>& GetFreeIds() const { return freeIds; } // top is back()

    // Operations on a body by id; false when the id names no body.
    bool SetMassProperties(int32_t id, const MassProperties& m);
    bool GetMassProperties(int32_t id, MassProperties& out) const;
    bool SetRigidBodyPosition(int32_t id, const Math::Vector2D& p);
    bool GetRigidBodyPosition(int32_t id, Math::Point2D& out) const;
    bool SetRigidBodyOrientation(int32_t id, float degrees);
    bool GetRigidBodyOrientation(int32_t id, float& out) const;
    bool SetRigidBodyVelocity(int32_t id, const Math::Vector2D& v);
    bool GetRigidBodyVelocity(int32_t id, Math::Vector2D& out) const;
    bool SetRigidBodyAngularVelocity(int32_t id, float degreesPerSecond);
    bool GetRigidBodyAngularVelocity(int32_t id, float& out) const;
    bool GetRigidBodyCenterOfMass(int32_t id, Math::Point2D& out) const;
    bool AddRigidBodyForce(int32_t id, const Core::Pointer<Force>& force, int32_t& index);
    bool RemoveRigidBodyForce(int32_t id, int32_t index);
    bool RemoveAllRigidBodyForces(int32_t id);

    void SetContactListUpdate(ContactListUpdate c) { contactListUpdate = c; }
    ContactListUpdate GetContactListUpdate() const { return contactListUpdate; }
    void SetContactListUpdateData(void* d) { contactListUpdateData = d; }
    void* GetContactListUpdateData() const { return contactListUpdateData; }

    void SetAccuracy(uint32_t iterations);
    uint32_t GetAccuracy() const { return solver.GetIterations(); }
    ConstraintSolver& GetSolver() { return solver; }
    RigidBody* GetOwnStaticBody() const { return staticBody.Get(); }
    int32_t GetMaxCarriedContacts() const { return maxCarriedContacts; }
    int32_t GetMaxCarriedPerContact() const { return maxCarriedPerContact; }

    // Velocity pass before the collision pass; positional pass after it.
    void Update(float step);
    void PostCollisionUpdate(float step);
    void Reset();

    // Process-wide settings shared by every engine, body and joint.
    static float GetPlusInfinity() { return WorldSettings::GetPlusInfinity(); }
    static float GetMinusInfinity() { return WorldSettings::GetMinusInfinity(); }
    static float GetSimulationStep() { return WorldSettings::GetSimulationStep(); }
    static float GetSimulationInverseStep() { return WorldSettings::GetSimulationInverseStep(); }
    static void SetMaximumSimulationStep(float s) { WorldSettings::SetMaximumSimulationStep(s); }
    static float GetMaximumSimulationStep() { return WorldSettings::GetMaximumSimulationStep(); }
    static void SetScale(float s) { WorldSettings::SetScale(s); }
    static float GetScale() { return WorldSettings::GetScale(); }
    static float GetEpsilon() { return WorldSettings::GetEpsilon(); }
    static float GetMaximumAngularSpeedBase() { return WorldSettings::GetMaximumAngularSpeedBase(); }
    // Refuses values that are not positive and finite.
    static void SetMaximumAngularSpeedBase(float b) { WorldSettings::SetMaximumAngularSpeedBase(b); }
    static RigidBody* GetStaticBody() { return WorldSettings::GetStaticBody(); }
    // Clamps the requested step to the maximum and writes it back.
    static void SetSimulationStep(float& step) { WorldSettings::SetSimulationStep(step); }

private:
    void BuildConstraintList(bool island);
    uint32_t CollectConstraintBodies();
    // Sizes the solver, builds every constraint's rows, gives the bodies
    // their slots and solves. The force step runs between sizing and rows.
    void SolveConstraints(bool velocityPass, float step);
    void ClearSlots();
    void CarryOverContacts();
    RigidBody* BodyById(int32_t id) const;

    ContactListUpdate contactListUpdate;
    void* contactListUpdateData;
    Core::Pointer<RigidBody> staticBody;
    std::vector<Core::Pointer<RigidBody>> bodies;
    std::vector<int32_t> freeIds;
    std::vector<Core::Pointer<RigidBody>> constraintBodies;
    std::vector<Core::Pointer<Joint>> joints;
    std::vector<Core::Pointer<Contact>> contacts;
    std::vector<Core::Pointer<Contact>> previousContacts;
    std::vector<Core::Pointer<Joint>> activeConstraints;
    std::vector<RigidBody*> islandBodies;
    std::vector<Core::Pointer<Contact>> carriedContacts;
    // Per previous contact, the next one with the same first body, then the
    // next one with the same second body.
    std::vector<int32_t> carryNext;
    ConstraintSolver solver;
    int32_t maxCarriedContacts;
    int32_t maxCarriedPerContact;
    // Bodies in the table, to refuse a second registration.
    std::unordered_set<const RigidBody*> registered;

};

} // namespace Physics2D
