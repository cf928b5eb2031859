/*
 * Declares the gravity force, which keeps a direction and a factor and scales them at each
 * evaluation by the mass of the body it is attached to.
 */
#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D {

// The body's mass times a unit direction times a factor.
class GravityForce : public Force {
public:
    GravityForce(); // (0, -1) x 9.8
    GravityForce(const Math::Vector2D& direction, float factor);

    Core::Object* Clone() const override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Evaluate(float dt) override;
    const Math::Vector2D& GetGravityDirection() const { return gravityDirection; }
    float GetGravityFactor() const { return gravityFactor; }

private:
    Math::Vector2D gravityDirection;
    // Multiplies the unit direction; a negative factor reverses the pull.
    float gravityFactor;
};

} // namespace Physics2D
