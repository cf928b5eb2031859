#pragma once

#include "physics/Physics_JointNail.h"

namespace Physics2D {

// A nail with an angle limit either way from the reference angle.
class JointHinge : public JointNail {
public:
    JointHinge() {}
    JointHinge(const Math::Point2D& point, float limit, float errorReduction);
    const char* GetClassName() const override;
    bool AlwaysTrue() const { return true; }
};

} // namespace Physics2D
