/*
 * Declares the Heun integrator, which keeps one extra vector, the predictor, and requires it to
 * match the state's length before stepping.
 */
#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

// Heun: an Euler predictor, then the mean of both slopes.
class ODESolverHeun : public ODESolver {
public:
    ODESolverHeun() {}
    ODESolverHeun(Derivative d, const std::vector<float>& initial, RigidBody* b)
        : ODESolver(d, initial, b), predictor(initial) {}
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Step(float dt) override;
    const std::vector<float>& GetPredictor() const { return predictor; }

protected:
    bool Consistent() const override;

private:
    std::vector<float> predictor;
};

} // namespace Physics2D
