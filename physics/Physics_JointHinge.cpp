/*
 * Builds a nail at the point, then makes it a hinge whose angle limit replaces 360.
 */
#include "physics/Physics_JointHinge.h"

#include "core/Core_ClassRegistry.h"

namespace Physics2D {

JointHinge::JointHinge(const Math::Point2D& point, float limit, float e) : JointNail(point, e) {
    kind = Hinge;
    angleLimit = limit;
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::JointHinge, "Physics2D::JointHinge")
