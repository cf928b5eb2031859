#pragma once

#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ODESolver.h"

namespace Physics2D {

// One simulated body in the plane. Angles cross the interface in degrees
// and are stored in radians.
class RigidBody : public Core::Object {
public:
    typedef void (*Callback)(RigidBody* body, void* userData);

    enum IntegratorKind { Euler = 0, Heun = 1, RungeKutta4 = 2, NoIntegrators = 3 };

    RigidBody();
    RigidBody(const MassProperties& massProperties, int32_t integratorKind, Callback update,
              Callback postCollision, void* userData);
    // A copy for a cloned owner: pose, velocity, kind, callbacks and clones of
    // the forces; fresh integrators from the copied state.
    RigidBody(const RigidBody& source, void* userData);
    ~RigidBody() override;

    void PushToScript(lua_State* state) override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    // Advances velocity, then pose, by one step and reports the move. A body
    // without integrators is not integrated.
    virtual void Integrate(float step);

    void SetPosition(const Math::Vector2D& p);
    const Math::Point2D& GetPosition() const { return position; }
    void SetOrientation(float degrees);
    float GetOrientation() const; // degrees
    float GetOrientationRadians() const { return orientation; }
    void SetVelocity(const Math::Vector2D& v);
    const Math::Vector2D& GetVelocity() const { return velocity; }
    void SetAngularVelocity(float degreesPerSecond);
    float GetAngularVelocity() const; // degrees per second
    float GetAngularVelocityRadians() const { return angularVelocity; }

    void SetMassProperties(const MassProperties& m) { massProperties = m; }
    MassProperties& GetMassProperties() { return massProperties; }
    const MassProperties& GetMassProperties() const { return massProperties; }

    const Math::Matrix3& GetMatrix() const { return matrix; }
    const Math::Matrix3& GetRotationMatrix() const { return rotationMatrix; }
    const Math::Matrix3& GetInverseMatrix() const { return inverseMatrix; }
    const Math::Point2D& GetCenterOfMass() const { return worldCenterOfMass; }
    // What its forces read: the three above, where the body keeps them.
    BodyFrame GetFrame() const { return {&matrix, &inverseMatrix, &worldCenterOfMass}; }

    void SetUpdateCallback(Callback c) { updateCallback = c; }
    Callback GetUpdateCallback() const { return updateCallback; }
    void SetPostCollisionCallback(Callback c) { postCollisionCallback = c; }
    Callback GetPostCollisionCallback() const { return postCollisionCallback; }
    void SetData(void* d) { userData = d; }
    void* GetData() const { return userData; }

    int32_t AddForce(const Core::Pointer<Force>& force);
    bool RemoveForce(int32_t index);
    bool RemoveAllForces();
    Forces& GetForces() { return forces; }

    // Rebuilds the matrices from the pose; with flag false the update
    // callback runs, else (or without one) the post-collision callback.
    void UpdateTransform(bool postCollision);
    void EvaluateForces(float step);

    static void VelocityDerivative(float time, const std::vector<float>& state, std::vector<float>& out,
                                   RigidBody* body);
    static void PositionDerivative(float time, const std::vector<float>& state, std::vector<float>& out,
                                   RigidBody* body);

    int32_t GetIntegratorKind() const { return integratorKind; }
    ODESolver* GetVelocityIntegrator() const { return velocityIntegrator.Get(); }
    ODESolver* GetPositionIntegrator() const { return positionIntegrator.Get(); }
    bool HasIntegrators() const;

    // Accumulated external force and torque of this step (already scaled).
    const Math::Vector2D& GetForce() const { return force; }
    float GetTorque() const { return torque; }
    void SetForce(const Math::Vector2D& f) { force = f; }
    void SetTorque(float t) { torque = t; }

    // The three floats of the solver's accelerations owned by this body in
    // the running pass, or null.
    void SetSolverSlot(float* slot) { solverSlot = slot; }
    float* GetSolverSlot() const { return solverSlot; }

    // Moves the pose fields only (positional correction); the position
    // integrator keeps its state until the owner sets the pose again.
    void MovePose(float dx, float dy, float dRadians);

    // Per-pass mark used by the world to test membership in O(1).
    uint32_t passMark;
    // Valid while passMark holds the carry-over's mark: the first of last
    // frame's contacts with this body first, and with it second.
    int32_t carryHead[2] = {-1, -1};

private:
    void CreateIntegrators();
    void RebuildMatrices();
    ODESolver* Claim(ODESolver* integrator, ODESolver::Derivative derivative);

    Core::Pointer<ODESolver> velocityIntegrator;
    Core::Pointer<ODESolver> positionIntegrator;
    MassProperties massProperties;
    int32_t integratorKind;
    Forces forces;
    Math::Vector2D force;
    float torque;
    float* solverSlot;
    Math::Vector2D velocity;
    float angularVelocity;
    Math::Point2D position;
    float orientation;
    Math::Matrix3 rotationMatrix;
    Math::Matrix3 matrix;
    Math::Matrix3 inverseMatrix;
    Math::Point2D worldCenterOfMass;
    // The pose and centre the matrices were last built from: a rebuild from
    // the same inputs would give the same matrices and is skipped.
    struct MatrixInputs {
        float x, y, orientation, cx, cy;
    } matrixInputs;
    bool matricesBuilt = false;
    Callback updateCallback;
    Callback postCollisionCallback;
    void* userData;
};

} // namespace Physics2D
