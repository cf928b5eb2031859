#pragma once

#include "physics/Physics_JointNail.h"

namespace Physics2D {

// A nail made soft along one axis; a stiffness of 0 is rigid.
class JointSpring : public JointNail {
public:
    JointSpring() {}
    JointSpring(const Math::Point2D& point, const Math::Vector2D& axis, float stiffness, float damping,
                float errorReduction);
    const char* GetClassName() const override;
};

} // namespace Physics2D
