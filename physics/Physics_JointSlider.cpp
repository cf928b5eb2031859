/*
 * Keeps two bodies at a fixed relative angle while letting them slide only along an axis that
 * turns with body 1. Prepare stores that axis, the centre gap in body 1's frame and the starting
 * angle. BuildRows compares the current gap and angle with those stored values.
 */
#include "physics/Physics_JointSlider.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_WorldSettings.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D {

JointSlider::JointSlider() : referenceAngle(0.0f) {}

JointSlider::JointSlider(const Math::Vector2D& a, float e) : direction(a), referenceAngle(0.0f) {
    kind = Slider;
    baseRowCount = 2;
    errorReduction = ClampErrorReduction(e);
    isContact = false;
}

void JointSlider::Prepare() {
    localAxis = body1->GetInverseMatrix() * direction;
    localAxis.Normalize();
    offset = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localOffset = body1->GetInverseMatrix() * offset;
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointSlider::BuildRows() {
    // Nothing is written unless the base joint made room for both rows.
    if (rowCount < 2) return;
    RigidBody* b1 = body1.Get();
    RigidBody* b2 = body2.Get();
    // Half the centre gap is each body's lever arm to the midpoint; because Linear2 is negated,
    // both angular terms come out as Cross(h, n).
    const Math::Vector2D h = (b2->GetCenterOfMass() - b1->GetCenterOfMass()) * 0.5f;
    offset = h;
    // The current world slide axis is kept (not its normal), so that a
    // slider prepared again after losing a body keeps sliding the same way.
    direction = b1->GetRotationMatrix() * localAxis;
    const Math::Vector2D n(-direction.y, direction.x);

    Angular1(0)[0] = 1.0f;
    Angular2(0)[0] = -1.0f;
    Linear1(1)[0] = n.x;
    Linear1(1)[1] = n.y;
    Angular1(1)[0] = Cross(h, n);
    Linear2(1)[0] = -n.x;
    Linear2(1)[1] = -n.y;
    Angular2(1)[0] = Cross(h, n);

    const float g = WorldSettings::GetSimulationInverseStep() * errorReduction;
    offset = 2.0f * h;
    const float angleError = (b2->GetOrientation() - b1->GetOrientation()) - referenceAngle;
    // drift is how far the centre gap has moved from the prepared one: with body 1 unturned,
    // prepared gap (2, 0), axis (1, 0) and current gap (3, 0.1), drift is (1, 0.1), and only its
    // 0.1 along the normal feeds row 1.
    drift = offset - b1->GetRotationMatrix() * localOffset;

    const float inf = WorldSettings::GetPlusInfinity();
    SetRow(0, g * angleError * kDegreesToRadians, 0.0f, -inf, inf);
    SetRow(1, drift.Dot(n) * g, 0.0f, -inf, inf);
}

void JointSlider::Save(Core::File* f) {
    Joint::Save(f);
    Stream::WriteVector(f, localAxis);
    Stream::WriteVector(f, direction);
    Stream::WriteVector(f, localOffset);
    Stream::WriteVector(f, offset);
    Stream::WriteVector(f, drift);
    Stream::WriteFloat(f, referenceAngle);
}

void JointSlider::Load(Core::File* f) {
    Joint::Load(f);
    Stream::ReadVector(f, localAxis);
    Stream::ReadVector(f, direction);
    Stream::ReadVector(f, localOffset);
    Stream::ReadVector(f, offset);
    Stream::ReadVector(f, drift);
    referenceAngle = Stream::ReadFloat(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::JointSlider, "Physics2D::JointSlider")
