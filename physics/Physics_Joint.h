#pragma once

#include <cstdint>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_RigidBody.h"

namespace Physics2D {

// Base of every constraint between two bodies. Once per pass the world asks
// for the row count, points the row pointers at the joint's first solver
// row and lets BuildRows fill the rows: Jacobian, target, softness, bounds.
class Joint : public Core::Object {
public:
    enum Kind { Base = 0, Nail = 1, Hinge = 2, Spring = 3, Slider = 4, Fixed = 5, AngularMotor = 6, ContactKind = 7 };

    Joint();
    ~Joint() override;

    // Under the kind's name ("JointNail", ..., "Contact"; "Joint" for the base).
    void PushToScript(lua_State* state) override;
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    virtual void Prepare() {}
    virtual void UpdateRowCount() { rowCount = baseRowCount; }
    virtual void BuildRows() {}

    void SetActive(bool a) { active = a; }
    bool IsActive() const { return active; }
    bool IsAlwaysActive() const { return false; }
    bool IsContact() const { return isContact; }
    RigidBody* GetBody1() const { return body1.Get(); }
    RigidBody* GetBody2() const { return body2.Get(); }
    void SetBodies(RigidBody* b1, RigidBody* b2);
    void SetBody1(RigidBody* b) { body1 = b; }
    void SetBody2(RigidBody* b) { body2 = b; }

    uint32_t GetKind() const { return kind; }
    int32_t GetBaseRowCount() const { return baseRowCount; }
    int32_t GetRowCount() const { return rowCount; }
    float GetErrorReduction() const { return errorReduction; }

    // Points the row pointers at solver row `first`.
    void BindRows(ConstraintSolver& solver, uint32_t first);
    void UnbindRows();

protected:
    static float ClampErrorReduction(float e);
    // Rows the kind always builds; a loaded record claiming another count
    // builds nothing rather than writing past its rows.
    virtual int32_t KindRowCount() const { return 0; }

    // Row k accessors for BuildRows.
    float* Linear1(int k) const { return rowJacobianLinear1 + 6 * k; }
    float* Angular1(int k) const { return rowJacobianAngular1 + 6 * k; }
    float* Linear2(int k) const { return rowJacobianLinear2 + 6 * k; }
    float* Angular2(int k) const { return rowJacobianAngular2 + 6 * k; }
    void SetRow(int k, float target, float softness, float lower, float upper) const;

    uint32_t kind;
    int32_t baseRowCount;
    int32_t rowCount;
    bool active;
    float* rowJacobianLinear1;
    float* rowJacobianAngular1;
    float* rowJacobianLinear2;
    float* rowJacobianAngular2;
    float errorReduction;
    float* rowTarget;
    float* rowSoftness;
    float* rowLowerBound;
    float* rowUpperBound;
    ConstraintSolver::RowLink* rowLinks;
    bool isContact;
    Core::Pointer<RigidBody> body1;
    Core::Pointer<RigidBody> body2;
};

} // namespace Physics2D
