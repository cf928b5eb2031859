/*
 * Adds the predictor vector to the base solver's length check, its step and its file format.
 */
#include "physics/Physics_ODESolverHeun.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

bool ODESolverHeun::Consistent() const {
    return ODESolver::Consistent() && predictor.size() == state.size();
}

void ODESolverHeun::Step(float dt) {
    if (!derivative || !Consistent()) return;
    derivative(time, state, rate, body);
    const size_t n = rate.size();
    // With dy/dt = y, y = 1 and dt = 0.1: the slope is 1, the predictor is 1.1 with slope 1.1, and
    // the new state is 1 + 2.1 × 0.05 = 1.105.
    for (size_t i = 0; i < n; ++i) predictor[i] = state[i] + dt * rate[i];
    // The predictor is passed as both input and output, so its slope replaces it.
    derivative(time + dt, predictor, predictor, body);
    const float half = dt * 0.5f;
    for (size_t i = 0; i < n; ++i) rate[i] = state[i] + (rate[i] + predictor[i]) * half;
    Finish(dt);
}

void ODESolverHeun::Save(Core::File* f) {
    ODESolver::Save(f);
    Stream::WriteFloats(f, predictor);
}

void ODESolverHeun::Load(Core::File* f) {
    ODESolver::Load(f);
    if (!Stream::ReadFloats(f, predictor, kMaxStateLength) || predictor.size() != state.size()) {
        state.clear();
        rate.clear();
        predictor.clear();
    }
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::ODESolverHeun, "Physics2D::ODESolverHeun")
