/*
 * Declares the drag force: two coefficients fixed at construction or load, plus the clone,
 * persistence and evaluation overrides that Force requires.
 */
#pragma once

#include "physics/Physics_Force.h"

namespace Physics2D {

// Damping against the body's velocity and spin.
class DragForce : public Force {
public:
    DragForce();
    DragForce(float linearDrag, float angularDrag);

    Core::Object* Clone() const override;
    const char* GetClassName() const override;
    int GetSize() const override { return static_cast<int>(sizeof(*this)); }
    void Save(Core::File* file) override;
    void Load(Core::File* file) override;
    void Evaluate(float dt) override;
    float GetLinearDrag() const { return linearDrag; }
    float GetAngularDrag() const { return angularDrag; }

private:
    // Scales the body velocity; e.g. 0.5 at a velocity of (4, 0) gives a force of (-2, 0).
    float linearDrag;
    float angularDrag;
};

} // namespace Physics2D
