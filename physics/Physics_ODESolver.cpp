/*
 * Holds the state shared by the integrators: each step writes the next state into rate, and Finish
 * copies it into state and advances time.
 */
#include "physics/Physics_ODESolver.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

ODESolver::ODESolver() : derivative(nullptr), time(0.0f), body(nullptr) {}

ODESolver::ODESolver(Derivative d, const std::vector<float>& initial, RigidBody* b)
    : derivative(d), state(initial), rate(initial), time(0.0f), body(b) {}

void ODESolver::Finish(float dt) {
    state = rate;
    time = time + dt;
}

void ODESolver::Save(Core::File* f) {
    Stream::WriteFloats(f, state);
    Stream::WriteFloats(f, rate);
    Stream::WriteFloat(f, time);
}

void ODESolver::Load(Core::File* f) {
    // Each read comes before the &&, so a failed first read does not skip the second; on a failure
    // or a length mismatch, both vectors are emptied.
    bool ok = Stream::ReadFloats(f, state, kMaxStateLength);
    ok = Stream::ReadFloats(f, rate, kMaxStateLength) && ok;
    time = Stream::ReadFloat(f);
    if (!ok || rate.size() != state.size()) {
        state.clear();
        rate.clear();
    }
}

} // namespace Physics2D
