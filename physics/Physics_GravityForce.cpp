/*
 * Implements gravity as a force proportional to the body's mass. The direction is normalized on
 * construction, and each evaluation sets the force to mass times direction times factor, with no
 * torque. Save and Load extend the base record with direction and factor.
 */
#include "physics/Physics_GravityForce.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

GravityForce::GravityForce() : GravityForce(Math::Vector2D(0.0f, -1.0f), 9.8f) {}

GravityForce::GravityForce(const Math::Vector2D& direction, float factor)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f), gravityDirection(direction), gravityFactor(factor) {
    // Load reads the stored direction back without normalizing it again.
    gravityDirection.Normalize();
    forceKind = 1;
}

Core::Object* GravityForce::Clone() const { return new GravityForce(*this); }

void GravityForce::Evaluate(float) {
    if (!body) return;
    // E.g. a mass of 2 with the default direction and factor gives (0, -19.6).
    evaluatedForce = body->GetMassProperties().GetMass() * gravityDirection * gravityFactor;
    evaluatedTorque = 0.0f;
}

void GravityForce::Save(Core::File* f) {
    Force::Save(f);
    Stream::WriteVector(f, gravityDirection);
    Stream::WriteFloat(f, gravityFactor);
}

void GravityForce::Load(Core::File* f) {
    Force::Load(f);
    Stream::ReadVector(f, gravityDirection);
    gravityFactor = Stream::ReadFloat(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::GravityForce, "Physics2D::GravityForce")
