/*
 * Declares a solver derived from ODESolver that keeps four state vectors of its own, each copied
 * from the initial state when built, next to what the base solver is given.
 */
#pragma once

#include "physics/Physics_ODESolver.h"

namespace Physics2D {

// Classic fourth-order Runge-Kutta with four stages.
class ODESolverRungeKuttaN4 : public ODESolver {
public:
    ODESolverRungeKuttaN4() {}
    ODESolverRungeKuttaN4(Derivative d, const std::vector<float>& initial, RigidBody* b)
        : ODESolver(d, initial, b), stage1(initial), stage2(initial), stage3(initial), stage4(initial) {}
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Step(float dt) override;
    const std::vector<float>& GetStage(int i) const;

protected:
    bool Consistent() const override;

private:
    std::vector<float> stage1, stage2, stage3, stage4;
};

} // namespace Physics2D
