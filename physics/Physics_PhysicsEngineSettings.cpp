/*
 * Holds the engine's process-wide step and limit values as statics and keeps them within range.
 * The setters drop values that are not positive (scale: zero) or not finite, and SetSimulationStep
 * clamps the requested step before storing it together with its inverse.
 */
#include <cmath>

#include "physics/Physics_PhysicsEngine.h"

namespace Physics2D {

float PhysicsEngine::plusInfinity = 3.4028235e38f;
float PhysicsEngine::simulationStep = 0.0f;
float PhysicsEngine::inverseSimulationStep = 0.0f;
float PhysicsEngine::maximumSimulationStep = 0.02f;
float PhysicsEngine::scale = 1.0f;
float PhysicsEngine::epsilon = 1e-10f;
float PhysicsEngine::maximumAngularSpeedBase = static_cast<float>(2.0 * 3.14159265358979323846);
RigidBody* PhysicsEngine::globalStaticBody = nullptr;

// Non-finite values are refused as well: they would turn every later step
// into NaN.
void PhysicsEngine::SetMaximumSimulationStep(float s) {
    if (s > 0.0f && std::isfinite(s)) maximumSimulationStep = s;
}

void PhysicsEngine::SetScale(float s) {
    if (s != 0.0f && std::isfinite(s)) scale = s;
}

void PhysicsEngine::SetMaximumAngularSpeedBase(float b) {
    if (b > 0.0f && std::isfinite(b)) maximumAngularSpeedBase = b;
}

// Example: a requested step of 0.05 with the default maximum 0.02 gives simulationStep 0.02 and an
// inverse of 50, and 0.02 is written back to the caller. A step of 0.01 is kept, with an inverse
// of 100.
void PhysicsEngine::SetSimulationStep(float& step) {
    simulationStep = step < maximumSimulationStep ? step : maximumSimulationStep;
    inverseSimulationStep = step == 0.0f ? 0.0f : 1.0f / simulationStep;
    step = simulationStep;
}

} // namespace Physics2D
