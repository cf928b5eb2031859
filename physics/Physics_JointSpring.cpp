/*
 * Builds a nail at the point, softened along the given axis by the stiffness and damping; Prepare
 * normalizes the axis.
 */
#include "physics/Physics_JointSpring.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

JointSpring::JointSpring(const Math::Point2D& point, const Math::Vector2D& a, float stiffness, float damping,
                         float e)
    : JointNail(point, e) {
    kind = Spring;
    worldAxis = a;
    springStiffness = stiffness;
    springDamping = damping;
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::JointSpring, "Physics2D::JointSpring")
