/*
 * Declares the Euler integrator, whose constructor passes the derivative, the initial state and
 * the body straight to the base solver.
 */
#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

// Explicit Euler: one derivative per step.
class ODESolverEuler : public ODESolver {
public:
    ODESolverEuler() {}
    ODESolverEuler(Derivative d, const std::vector<float>& initial, RigidBody* b)
        : ODESolver(d, initial, b) {}
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Step(float dt) override;
};

} // namespace Physics2D
