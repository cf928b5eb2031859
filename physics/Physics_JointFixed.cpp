/*
 * Welds two bodies with three rows: x and y of body 2's centre of mass relative to body 1's, and
 * their relative orientation. Prepare must run first; it records the offset in body 1's frame and
 * the angle difference. BuildRows rotates that offset by body 1's current rotation and turns the
 * remaining position and angle error, scaled by error reduction per step, into row targets.
 */
#include "physics/Physics_JointFixed.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_WorldSettings.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D {

JointFixed::JointFixed(float e) : referenceAngle(0.0f) {
    kind = Fixed;
    baseRowCount = 3;
    errorReduction = ClampErrorReduction(e);
    isContact = false;
}

void JointFixed::Prepare() {
    offset = body2->GetCenterOfMass() - body1->GetCenterOfMass();
    localOffset = body1->GetInverseMatrix() * offset;
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

void JointFixed::BuildRows() {
    if (rowCount < 3) return;
    RigidBody* b1 = body1.Get();
    RigidBody* b2 = body2.Get();
    drift = b1->GetRotationMatrix() * localOffset;
    const Math::Vector2D r = drift;

    Linear1(0)[0] = 1.0f;
    Linear2(0)[0] = -1.0f;
    // The cross product of spin with r is (-r.y, r.x), so body 2's angular column couples into the
    // linear rows.
    Angular2(0)[0] = -r.y;
    Linear1(1)[1] = 1.0f;
    Linear2(1)[1] = -1.0f;
    Angular2(1)[0] = r.x;
    Angular1(2)[0] = 1.0f;
    Angular2(2)[0] = -1.0f;

    const float g = WorldSettings::GetSimulationInverseStep() * errorReduction;
    offset = b2->GetCenterOfMass() - b1->GetCenterOfMass();
    drift = offset - r;
    const float inf = WorldSettings::GetPlusInfinity();
    SetRow(0, g * drift.x, 0.0f, -inf, inf);
    SetRow(1, g * drift.y, 0.0f, -inf, inf);
    // Orientations are in degrees, hence the conversion; e.g. a reference of 10 and a current
    // difference of 12 give an error of 2 degrees.
    const float angleError = (b2->GetOrientation() - b1->GetOrientation()) - referenceAngle;
    SetRow(2, g * angleError * kDegreesToRadians, 0.0f, -inf, inf);
}

void JointFixed::Save(Core::File* f) {
    Joint::Save(f);
    Stream::WriteVector(f, localOffset);
    Stream::WriteVector(f, offset);
    Stream::WriteVector(f, drift);
    Stream::WriteFloat(f, referenceAngle);
}

void JointFixed::Load(Core::File* f) {
    Joint::Load(f);
    Stream::ReadVector(f, localOffset);
    Stream::ReadVector(f, offset);
    Stream::ReadVector(f, drift);
    referenceAngle = Stream::ReadFloat(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::JointFixed, "Physics2D::JointFixed")
