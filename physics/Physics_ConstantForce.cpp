/*
 * Builds a force in one of three modes (at the centre, torque only, at a point) from a vector, a
 * direction scaled to a magnitude, or an angle in degrees with a magnitude, each with a time to
 * live. Evaluate turns the stored vector into this step's force and torque by mode. Save and Load
 * put the mode after the common Force record, and the class is registered so the default
 * constructor can make one before Load fills it.
 */
#include "physics/Physics_ConstantForce.h"

#include "core/Core_ClassRegistry.h"

#include <cmath>

#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D {

namespace {
// Normalised first, so only the direction counts: (3, 4) with magnitude 10 gives (6, 8).
Math::Vector2D Scaled(Math::Vector2D direction, float magnitude) {
    direction.Normalize();
    return magnitude * direction;
}
// Degrees from the +x axis: 90 with magnitude 2 gives about (0, 2).
Math::Vector2D FromAngle(float degrees, float magnitude) {
    const float r = degrees * kDegreesToRadians;
    return magnitude * Math::Vector2D(std::cos(r), std::sin(r));
}
} // namespace

ConstantForce::ConstantForce() : Force(Math::Point2D(), Math::Vector2D(), 0.0f), mode(AtCenter) {}

ConstantForce::ConstantForce(const Math::Point2D& p, const Math::Vector2D& v, float ttl)
    : Force(p, v, ttl), mode(AtPoint) {}

ConstantForce::ConstantForce(const Math::Point2D& p, const Math::Vector2D& d, float m, float ttl)
    : Force(p, Scaled(d, m), ttl), mode(AtPoint) {}

ConstantForce::ConstantForce(const Math::Point2D& p, float angle, float m, float ttl)
    : Force(p, FromAngle(angle, m), ttl), mode(AtPoint) {}

ConstantForce::ConstantForce(const Math::Vector2D& v, float ttl)
    : Force(Math::Point2D(), v, ttl), mode(AtCenter) {}

ConstantForce::ConstantForce(const Math::Vector2D& d, float m, float ttl)
    : Force(Math::Point2D(), Scaled(d, m), ttl), mode(AtCenter) {}

ConstantForce::ConstantForce(float angle, float m, float ttl)
    : Force(Math::Point2D(), FromAngle(angle, m), ttl), mode(AtCenter) {}

// The torque is stored in both components; Evaluate reads only x.
ConstantForce::ConstantForce(float torque, float ttl)
    : Force(Math::Point2D(), Math::Vector2D(torque, torque), ttl), mode(TorqueOnly) {}

Core::Object* ConstantForce::Clone() const { return new ConstantForce(*this); }

// The step length is unused: the result is the same every step.
void ConstantForce::Evaluate(float) {
    switch (mode) {
    case AtCenter:
        evaluatedForce = vector;
        evaluatedTorque = 0.0f;
        break;
    case TorqueOnly:
        evaluatedForce = Math::Vector2D();
        evaluatedTorque = vector.x;
        break;
    case AtPoint:
        evaluatedForce = vector;
        evaluatedTorque = Cross(arm, vector);
        break;
    // A mode outside 0..2, as a file may hold, leaves the evaluated force and torque as they were.
    default:
        break;
    }
}

// The mode follows the common force record; without it a loaded force would
// not know whether it pushes, turns or pushes at a point.
void ConstantForce::Save(Core::File* f) {
    Force::Save(f);
    Stream::WriteInt(f, mode);
}

void ConstantForce::Load(Core::File* f) {
    Force::Load(f);
    mode = Stream::ReadInt(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::ConstantForce, "Physics2D::ConstantForce")
