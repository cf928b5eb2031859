/*
 * Advances by one Euler step, doing nothing unless a derivative is set and the vectors agree in
 * length.
 */
#include "physics/Physics_ODESolverEuler.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

void ODESolverEuler::Step(float dt) {
    if (!derivative || !Consistent()) return;
    derivative(time, state, rate, body);
    for (size_t i = 0; i < rate.size(); ++i) rate[i] = state[i] + dt * rate[i];
    Finish(dt);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::ODESolverEuler, "Physics2D::ODESolverEuler")
