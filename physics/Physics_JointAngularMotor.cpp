/*
 * Implements the motor's single row. The Jacobian takes body 1's spin minus body 2's, the target
 * is the wanted relative speed, and bounds of plus and minus the maximum torque cap the
 * multiplier.
 */
#include "physics/Physics_JointAngularMotor.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

JointAngularMotor::JointAngularMotor(float v, float t) : targetVelocity(v), maxTorque(t) {
    kind = AngularMotor;
    baseRowCount = 1;
    isContact = false;
}

void JointAngularMotor::BuildRows() {
    // A row count below one, as after a rejected load, builds nothing.
    if (rowCount < 1) return;
    Angular1(0)[0] = 1.0f;
    Angular2(0)[0] = -1.0f;
    SetRow(0, targetVelocity, 0.0f, -maxTorque, maxTorque);
}

void JointAngularMotor::Save(Core::File* f) {
    Joint::Save(f);
    Stream::WriteFloat(f, targetVelocity);
    Stream::WriteFloat(f, maxTorque);
}

void JointAngularMotor::Load(Core::File* f) {
    Joint::Load(f);
    targetVelocity = Stream::ReadFloat(f);
    maxTorque = Stream::ReadFloat(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::JointAngularMotor, "Physics2D::JointAngularMotor")
