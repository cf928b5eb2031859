#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D {

// Drives the spin of body 1 relative to body 2 towards a target, with the
// multiplier bounded by the maximum torque.
class JointAngularMotor : public Joint {
public:
    JointAngularMotor() : targetVelocity(0.0f), maxTorque(0.0f) {}
    JointAngularMotor(float targetVelocity, float maxTorque);

    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void BuildRows() override;

    void SetTargetVelocity(float v) { targetVelocity = v; }
    float GetTargetVelocity() const { return targetVelocity; }
    void SetMaxTorque(float t) { maxTorque = t; }
    float GetMaxTorque() const { return maxTorque; }

protected:
    int32_t KindRowCount() const override { return 1; }

private:
    float targetVelocity;
    float maxTorque;
};

} // namespace Physics2D
