#pragma once

#include <vector>

#include "core/Core_Object.h"

namespace Physics2D {

class RigidBody;

// Explicit integrator over a small vector of floats. The owner supplies the
// derivative; in later stages the same vector is passed to read and to
// write, so a derivative must read before it writes.
class ODESolver : public Core::Object {
public:
    typedef void (*Derivative)(float time, const std::vector<float>& state,
                               std::vector<float>& out, RigidBody* body);

    ODESolver();
    ODESolver(Derivative derivative, const std::vector<float>& initial, RigidBody* body);

    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }

    // One step of the rule. Without a derivative function (a solver read from
    // a file and never re-bound) nothing happens.
    virtual void Step(float dt) = 0;

    std::vector<float>& GetState() { return state; }
    const std::vector<float>& GetState() const { return state; }
    const std::vector<float>& GetRate() const { return rate; }
    void SetDerivative(Derivative d) { derivative = d; }
    Derivative GetDerivative() const { return derivative; }
    void SetBody(RigidBody* b) { body = b; }
    RigidBody* GetBody() const { return body; }
    void SetTime(float t) { time = t; }
    float GetTime() const { return time; }

    // Longest state a file may hold.
    static const unsigned kMaxStateLength = 64;

protected:
    // True when the vectors read from a file are usable: all of one length.
    virtual bool Consistent() const { return rate.size() == state.size(); }
    void Finish(float dt);

    Derivative derivative;
    std::vector<float> state;
    std::vector<float> rate;
    float time;
    RigidBody* body;
};

} // namespace Physics2D
