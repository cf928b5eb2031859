/*
 * Steps by the classical fourth-order Runge-Kutta rule using four stage vectors, which are saved
 * after the base fields and must match the state's length.
 */
#include "physics/Physics_ODESolverRungeKuttaN4.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

bool ODESolverRungeKuttaN4::Consistent() const {
    const size_t n = state.size();
    return ODESolver::Consistent() && stage1.size() == n && stage2.size() == n &&
           stage3.size() == n && stage4.size() == n;
}

// Any index other than 1, 2 or 3, including 0, returns stage4.
const std::vector<float>& ODESolverRungeKuttaN4::GetStage(int i) const {
    switch (i) {
    case 1: return stage1;
    case 2: return stage2;
    case 3: return stage3;
    default: return stage4;
    }
}

void ODESolverRungeKuttaN4::Step(float dt) {
    if (!derivative || !Consistent()) return;
    const size_t n = rate.size();
    const float h = dt * 0.5f;
    // Each later stage is built from the state and then overwritten in place by its own slope.
    // With dy/dt = y, y = 1 and dt = 0.1, the slopes are 1, 1.05, 1.0525 and 1.10525, their
    // weighted sum is 6.31025, and the new state is about 1.10517.
    derivative(time, state, stage1, body);
    for (size_t i = 0; i < n; ++i) stage2[i] = state[i] + h * stage1[i];
    derivative(time + h, stage2, stage2, body);
    for (size_t i = 0; i < n; ++i) stage3[i] = state[i] + h * stage2[i];
    derivative(time + h, stage3, stage3, body);
    for (size_t i = 0; i < n; ++i) stage4[i] = state[i] + dt * stage3[i];
    derivative(time + dt, stage4, stage4, body);
    // The weight is the float 0.166667, not one sixth: the rule is kept as
    // defined, a step slightly longer than the exact one.
    const float w = dt * 0.166667f;
    for (size_t i = 0; i < n; ++i)
        rate[i] = state[i] + (stage4[i] + (2.0f * stage3[i] + (2.0f * stage2[i] + stage1[i]))) * w;
    Finish(dt);
}

void ODESolverRungeKuttaN4::Save(Core::File* f) {
    ODESolver::Save(f);
    Stream::WriteFloats(f, stage1);
    Stream::WriteFloats(f, stage2);
    Stream::WriteFloats(f, stage3);
    Stream::WriteFloats(f, stage4);
}

void ODESolverRungeKuttaN4::Load(Core::File* f) {
    ODESolver::Load(f);
    // Each read comes before the &&, so every stage is read even after a failure; on any failure
    // or mismatch, all six vectors are emptied.
    bool ok = Stream::ReadFloats(f, stage1, kMaxStateLength);
    ok = Stream::ReadFloats(f, stage2, kMaxStateLength) && ok;
    ok = Stream::ReadFloats(f, stage3, kMaxStateLength) && ok;
    ok = Stream::ReadFloats(f, stage4, kMaxStateLength) && ok;
    if (!ok || !Consistent()) {
        state.clear();
        rate.clear();
        stage1.clear();
        stage2.clear();
        stage3.clear();
        stage4.clear();
    }
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::ODESolverRungeKuttaN4, "Physics2D::ODESolverRungeKuttaN4")
