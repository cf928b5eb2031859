/*
 * Implements a force that opposes the body's motion. Each evaluation sets the force to minus the
 * linear drag times the velocity, and the torque to minus the angular drag times the angular
 * velocity. Save and Load put the two coefficients after the base force record, in the same order.
 * The class is registered under its qualified name so the file can recreate it.
 */
#include "physics/Physics_DragForce.h"

#include "core/Core_ClassRegistry.h"

#include "physics/Physics_RigidBody.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

DragForce::DragForce() : DragForce(0.0f, 0.0f) {}

DragForce::DragForce(float linear, float angular)
    : Force(Math::Point2D(), Math::Vector2D(), 0.0f), linearDrag(linear), angularDrag(angular) {
    // Kind 2 identifies a drag force; GravityForce sets 1, and the base constructor leaves 0.
    forceKind = 2;
}

Core::Object* DragForce::Clone() const { return new DragForce(*this); }

// The angular drag works on degrees per second, as the body reports them.
void DragForce::Evaluate(float) {
    // With no body the previous evaluation is left as it was.
    if (!body) return;
    evaluatedForce = -linearDrag * body->GetVelocity();
    evaluatedTorque = -angularDrag * body->GetAngularVelocity();
}

void DragForce::Save(Core::File* f) {
    Force::Save(f);
    Stream::WriteFloat(f, linearDrag);
    Stream::WriteFloat(f, angularDrag);
}

void DragForce::Load(Core::File* f) {
    Force::Load(f);
    linearDrag = Stream::ReadFloat(f);
    angularDrag = Stream::ReadFloat(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::DragForce, "Physics2D::DragForce")
