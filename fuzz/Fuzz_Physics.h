#pragma once

#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_PhysicsEngine.h"

namespace Fuzz {

// A loaded world changes the settings every physics engine shares; each
// input starts from the defaults again.
inline void ResetPhysicsSettings()
{
    Physics2D::PhysicsEngine::SetScale(1.0f);
    Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
    Physics2D::PhysicsEngine::SetMaximumAngularSpeedBase(static_cast<float>(2.0 * 3.14159265358979323846));
    float zero = 0.0f;
    Physics2D::PhysicsEngine::SetSimulationStep(zero);
    Physics2D::ConstraintSolver::SetPositionalPassFlag(false);
}

} // namespace Fuzz
