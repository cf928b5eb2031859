/*
 * Implements the base external force: its age, lifetime, attachment to a body and persistence.
 * AttachBody converts the world position into body coordinates once. Each Update then maps that
 * local point back through the body's current matrix, recomputes the arm from the centre of mass,
 * lets the subclass evaluate and reports whether the force still lives. Subclasses extend the Save
 * and Load record after calling these.
 */
#include "physics/Physics_Force.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

Force::Force(const Math::Point2D& p, const Math::Vector2D& v, float ttl)
    : position(p),
      vector(v),
      body(nullptr),
      time(0.0f),
      timeToLive(ttl),
      evaluatedTorque(0.0f),
      forceKind(0) {}

// The evaluated torque restarts at zero, and the body and frame are not copied, so a copy follows
// no body until attached.
Force::Force(const Force& o)
    : Core::Object(o),
      position(o.position),
      vector(o.vector),
      body(nullptr),
      time(o.time),
      timeToLive(o.timeToLive),
      evaluatedTorque(0.0f),
      forceKind(o.forceKind) {}

void Force::AttachBody(RigidBody* b, const BodyFrame& f) {
    body = b;
    frame = f;
    localPosition = b ? Math::Point2D(*f.inverseMatrix * position) : position;
}

bool Force::Update(float dt) {
    time += dt;
    if (body) {
        position = *frame.matrix * localPosition;
        arm = position - *frame.centerOfMass;
    }
    Evaluate(dt);
    // A time to live of zero or less never expires; e.g. with a time to live of 2, an age of 1.9
    // returns true and an age of 2.0 returns false.
    return timeToLive <= 0.0f || timeToLive > time;
}

void Force::Save(Core::File* f) {
    Stream::WriteVector(f, position);
    Stream::WriteVector(f, vector);
    Stream::WriteVector(f, localPosition);
    Stream::WriteVector(f, arm);
    Stream::WriteFloat(f, time);
    Stream::WriteFloat(f, timeToLive);
    Stream::WriteVector(f, evaluatedForce);
    Stream::WriteFloat(f, evaluatedTorque);
}

void Force::Load(Core::File* f) {
    Stream::ReadVector(f, position);
    Stream::ReadVector(f, vector);
    Stream::ReadVector(f, localPosition);
    Stream::ReadVector(f, arm);
    time = Stream::ReadFloat(f);
    timeToLive = Stream::ReadFloat(f);
    Stream::ReadVector(f, evaluatedForce);
    evaluatedTorque = Stream::ReadFloat(f);
}

} // namespace Physics2D
