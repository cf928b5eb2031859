#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D {

// A fixed force at the centre, a pure torque, or a fixed force at a point
// that moves with the body.
class ConstantForce : public Force {
public:
    enum Mode { AtCenter = 0, TorqueOnly = 1, AtPoint = 2 };

    ConstantForce(); // for the class registry; the mode comes from the file
    ConstantForce(const Math::Point2D& position, const Math::Vector2D& vector, float timeToLive);
    ConstantForce(const Math::Point2D& position, const Math::Vector2D& direction, float magnitude,
                  float timeToLive);
    ConstantForce(const Math::Point2D& position, float angle, float magnitude, float timeToLive);
    ConstantForce(const Math::Vector2D& vector, float timeToLive);
    ConstantForce(const Math::Vector2D& direction, float magnitude, float timeToLive);
    ConstantForce(float angle, float magnitude, float timeToLive);
    explicit ConstantForce(float torque, float timeToLive);

    Core::Object* Clone() const override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Evaluate(float dt) override;
    int GetMode() const { return mode; }

private:
    int mode;
};

} // namespace Physics2D
