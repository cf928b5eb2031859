/*
 * Pins two bodies together at one point. Prepare stores the axis and both anchors in body space
 * along with the starting relative angle. UpdateRowCount adds a third row only while that angle
 * passes its limit. BuildRows maps the stored values back to world space to fill the rows. While
 * either body is the static body, the axis stays in world space instead of turning with body 1.
 */
#include "physics/Physics_JointNail.h"

#include "core/Core_ClassRegistry.h"

#include <cmath>

#include "physics/Physics_WorldSettings.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D {

// Kind and row counts are left to the base joint; with angleLimit 0, every angle error counts as
// past a limit.
JointNail::JointNail()
    : springStiffness(0.0f), springDamping(0.0f), angleLimit(0.0f), referenceAngle(0.0f) {}

// Both anchors start at the same world point and the axis at world X; a limit of 360 means no
// angle limit.
JointNail::JointNail(const Math::Point2D& point, float e)
    : worldAxis(1.0f, 0.0f),
      springStiffness(0.0f),
      springDamping(0.0f),
      angleLimit(360.0f),
      worldAnchor1(point),
      worldAnchor2(point),
      referenceAngle(0.0f) {
    kind = Nail;
    baseRowCount = 2;
    errorReduction = ClampErrorReduction(e);
    isContact = false;
}

void JointNail::Prepare() {
    // Both bodies must be set, since each anchor is stored in its own body's frame so that
    // BuildRows can follow the bodies as they move.
    RigidBody* staticBody = WorldSettings::GetStaticBody();
    if (body1.Get() == staticBody || body2.Get() == staticBody)
        localAxis = worldAxis;
    else
        localAxis = body1->GetInverseMatrix() * worldAxis;
    localAxis.Normalize();
    localAnchor1 = body1->GetInverseMatrix() * worldAnchor1;
    localAnchor2 = body2->GetInverseMatrix() * worldAnchor2;
    referenceAngle = body2->GetOrientation() - body1->GetOrientation();
}

float JointNail::AngleError() const {
    // fmod keeps the sign: 370 gives 10 and -370 gives -10, so a whole extra turn reads as no
    // turn.
    return std::fmod((body2->GetOrientation() - body1->GetOrientation()) - referenceAngle, 360.0f);
}

// A limit of a full turn or more is no limit: a free pin must keep turning
// past 360 degrees instead of meeting a one-sided wall there.
int JointNail::LimitState(float e) const {
    if (angleLimit >= 360.0f) return 0;
    // With a limit of 30, an error of -35 is below -29.99 and gives -1; the 0.01 margin lets the
    // row appear just before the wall.
    if (e < 0.01f - angleLimit) return -1;
    if (e > angleLimit - 0.01f) return 1;
    return 0;
}

void JointNail::UpdateRowCount() {
    if (baseRowCount == 0 || !body1.Get() || !body2.Get()) {
        rowCount = 0;
        return;
    }
    // Only the limit is checked here; BuildRows checks again and skips the third row when rowCount
    // left no room for it.
    rowCount = baseRowCount + (LimitState(AngleError()) != 0 ? 1 : 0);
}

void JointNail::BuildRows() {
    RigidBody* b1 = body1.Get();
    RigidBody* b2 = body2.Get();
    RigidBody* staticBody = WorldSettings::GetStaticBody();
    worldAxis = (b1 == staticBody || b2 == staticBody) ? localAxis : b1->GetRotationMatrix() * localAxis;
    worldAnchor1 = b1->GetMatrix() * localAnchor1;
    worldAnchor2 = b2->GetMatrix() * localAnchor2;
    axis = worldAxis;
    perpendicular = Math::Vector2D(-axis.y, axis.x);
    arm1 = worldAnchor1 - b1->GetCenterOfMass();
    arm2 = worldAnchor2 - b2->GetCenterOfMass();

    const float e = AngleError();
    const int limit = LimitState(e);
    float excess = 0.0f;
    // excess is the overshoot past the wall: with limit 30 and error -35 it is -5 degrees.
    if (limit < 0)
        excess = e + angleLimit;
    else if (limit > 0)
        excess = e - angleLimit;

    const Math::Vector2D dirs[2] = {axis, perpendicular};
    for (int k = 0; k < 2; ++k) {
        Linear1(k)[0] = dirs[k].x;
        Linear1(k)[1] = dirs[k].y;
        Angular1(k)[0] = Cross(arm1, dirs[k]);
        Linear2(k)[0] = -dirs[k].x;
        Linear2(k)[1] = -dirs[k].y;
        Angular2(k)[0] = -Cross(arm2, dirs[k]);
    }
    const bool limitRow = limit != 0 && rowCount > 2;
    if (limitRow) {
        Angular1(2)[0] = 1.0f;
        Angular2(2)[0] = -1.0f;
    }

    const float step = WorldSettings::GetSimulationStep();
    const float inverseStep = WorldSettings::GetSimulationInverseStep();
    const float g = inverseStep * errorReduction;
    float g0 = g;
    float s0 = 0.0f;
    // Only the axis row is softened: with step 0.01, stiffness 100 and damping 1, hk is 1 and sum
    // is 2, so g0 is 50 and s0 is 0.5, and errorReduction plays no part.
    if (springStiffness != 0.0f) {
        const float hk = step * springStiffness;
        const float sum = hk + springDamping;
        // With no step and no damping the spring has nothing to soften with;
        // it then holds like a nail instead of dividing by zero.
        if (sum != 0.0f) {
            g0 = inverseStep * hk / sum;
            s0 = 1.0f / sum;
        }
    }

    // From here arm1 holds the gap between the anchors, not a lever arm, and that gap is what Save
    // writes.
    arm1 = worldAnchor2 - worldAnchor1;
    const Math::Vector2D& d = arm1;
    const float inf = WorldSettings::GetPlusInfinity();
    SetRow(0, d.Dot(axis) * g0, s0, -inf, inf);
    // The perpendicular row stays rigid even on a spring.
    SetRow(1, d.Dot(perpendicular) * g, 0.0f, -inf, inf);
    if (limitRow) {
        if (limit < 0)
            SetRow(2, g * excess * kDegreesToRadians, 0.0f, -inf, 0.0f);
        else
            SetRow(2, g * excess * kDegreesToRadians, 0.0f, 0.0f, inf);
    }
}

void JointNail::Save(Core::File* f) {
    Joint::Save(f);
    Stream::WriteVector(f, axis);
    Stream::WriteVector(f, perpendicular);
    Stream::WriteVector(f, localAxis);
    Stream::WriteVector(f, worldAxis);
    Stream::WriteFloat(f, springStiffness);
    Stream::WriteFloat(f, springDamping);
    Stream::WriteFloat(f, angleLimit);
    Stream::WriteVector(f, localAnchor1);
    Stream::WriteVector(f, localAnchor2);
    Stream::WriteVector(f, worldAnchor1);
    Stream::WriteVector(f, worldAnchor2);
    Stream::WriteVector(f, arm1);
    Stream::WriteVector(f, arm2);
    Stream::WriteFloat(f, referenceAngle);
}

void JointNail::Load(Core::File* f) {
    Joint::Load(f);
    Stream::ReadVector(f, axis);
    Stream::ReadVector(f, perpendicular);
    Stream::ReadVector(f, localAxis);
    Stream::ReadVector(f, worldAxis);
    springStiffness = Stream::ReadFloat(f);
    springDamping = Stream::ReadFloat(f);
    angleLimit = Stream::ReadFloat(f);
    Stream::ReadVector(f, localAnchor1);
    Stream::ReadVector(f, localAnchor2);
    Stream::ReadVector(f, worldAnchor1);
    Stream::ReadVector(f, worldAnchor2);
    Stream::ReadVector(f, arm1);
    Stream::ReadVector(f, arm2);
    referenceAngle = Stream::ReadFloat(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::JointNail, "Physics2D::JointNail")
