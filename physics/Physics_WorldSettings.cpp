/*
 * Holds the world's shared step and limit values as statics, with the same defaults as the
 * engine's. The range-checked setters drop values that are not positive (scale: zero) or not
 * finite, and SetSimulationStep clamps the requested step to the maximum and stores its inverse.
 */
#include "physics/Physics_WorldSettings.h"

#include <cmath>

namespace Physics2D {

float WorldSettings::plusInfinity = 3.4028235e38f;
float WorldSettings::simulationStep = 0.0f;
float WorldSettings::inverseSimulationStep = 0.0f;
float WorldSettings::maximumSimulationStep = 0.02f;
float WorldSettings::scale = 1.0f;
float WorldSettings::epsilon = 1e-10f;
float WorldSettings::maximumAngularSpeedBase = static_cast<float>(2.0 * 3.14159265358979323846);
RigidBody* WorldSettings::staticBody = nullptr;

// Non-finite values are refused as well: they would turn every later step
// into NaN.
void WorldSettings::SetMaximumSimulationStep(float s) {
    if (s > 0.0f && std::isfinite(s)) maximumSimulationStep = s;
}

void WorldSettings::SetScale(float s) {
    if (s != 0.0f && std::isfinite(s)) scale = s;
}

void WorldSettings::SetMaximumAngularSpeedBase(float b) {
    if (b > 0.0f && std::isfinite(b)) maximumAngularSpeedBase = b;
}

// Example: with the default maximum 0.02, a request of 0.05 stores 0.02 with an inverse of 50, and
// 0.02 goes back through the reference.
void WorldSettings::SetSimulationStep(float& step) {
    simulationStep = step < maximumSimulationStep ? step : maximumSimulationStep;
    inverseSimulationStep = step == 0.0f ? 0.0f : 1.0f / simulationStep;
    step = simulationStep;
}

} // namespace Physics2D
