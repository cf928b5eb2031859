/*
 * Moves one body by integrating two three-float solver states: velocity (x, y, angle rate) and
 * pose (x, y, angle). Integrate first steps velocity from the force and torque that EvaluateForces
 * stored, plus any solver accelerations. It then snaps near-zero values and clamps spin, steps the
 * pose from that new velocity, and rebuilds the cached matrices before a callback runs. Every
 * setter writes both the plain field and the matching solver slot so the two never drift. Save and
 * Load move the fields in one fixed order, and the loaded integrators are then bound back to this
 * body.
 */
#include "physics/Physics_RigidBody.h"

#include <cstring>

#include "core/Core_ClassRegistry.h"

#include <cmath>

#include "physics/Physics_WorldSettings.h"
#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D {

// CreateIntegrators is not called here, so HasIntegrators stays false and Integrate does nothing
// for such a body.
RigidBody::RigidBody()
    : passMark(0),
      massProperties(0.0f, 0.0f, Math::Point2D()),
      integratorKind(0),
      torque(0.0f),
      solverSlot(nullptr),
      angularVelocity(0.0f),
      orientation(0.0f),
      updateCallback(nullptr),
      postCollisionCallback(nullptr),
      userData(nullptr) {
    // The frame holds pointers to this body's own matrix members, so the attached forces read each
    // rebuild without a copy.
    forces.AttachBody(this, GetFrame());
}

RigidBody::RigidBody(const MassProperties& m, int32_t kind, Callback update, Callback postCollision,
                     void* data)
    : passMark(0),
      massProperties(m),
      integratorKind(kind),
      torque(0.0f),
      solverSlot(nullptr),
      angularVelocity(0.0f),
      orientation(0.0f),
      updateCallback(update),
      postCollisionCallback(postCollision),
      userData(data) {
    forces.AttachBody(this, GetFrame());
    CreateIntegrators();
}

// The constructor body runs after all members are set, so CreateIntegrators seeds the new solvers
// from the copied velocity and pose. Torque starts at zero instead of the source's value.
RigidBody::RigidBody(const RigidBody& s, void* data)
    : Core::Object(),
      passMark(0),
      massProperties(s.massProperties),
      integratorKind(s.integratorKind),
      torque(0.0f),
      solverSlot(nullptr),
      velocity(s.velocity),
      angularVelocity(s.angularVelocity),
      position(s.position),
      orientation(s.orientation),
      updateCallback(s.updateCallback),
      postCollisionCallback(s.postCollisionCallback),
      userData(data) {
    forces.AttachBody(this, GetFrame());
    CreateIntegrators();
    for (const Core::Pointer<Force>& f : s.forces.GetSlots()) {
        if (!f.Get()) continue;
        // Each force is cloned so it attaches to this copy's frame, and AddForce applies the same
        // time-to-live rule as for new forces.
        Core::Pointer<Force> copy(static_cast<Force*>(f->Clone()));
        AddForce(copy);
    }
}

RigidBody::~RigidBody() {}

void RigidBody::CreateIntegrators() {
    // Slot layout shared with the setters and derivatives: 0 and 1 hold x and y, and 2 holds the
    // angle part in radians.
    const std::vector<float> v = {velocity.x, velocity.y, angularVelocity};
    const std::vector<float> p = {position.x, position.y, orientation};
    // Only kinds 1, 2 and 3 are matched by name. Euler and any other value, such as an unknown
    // number read from a file, get Euler solvers.
    switch (integratorKind) {
    case Heun:
        velocityIntegrator = new ODESolverHeun(&VelocityDerivative, v, this);
        positionIntegrator = new ODESolverHeun(&PositionDerivative, p, this);
        break;
    case RungeKutta4:
        velocityIntegrator = new ODESolverRungeKuttaN4(&VelocityDerivative, v, this);
        positionIntegrator = new ODESolverRungeKuttaN4(&PositionDerivative, p, this);
        break;
    case NoIntegrators:
        break;
    default:
        velocityIntegrator = new ODESolverEuler(&VelocityDerivative, v, this);
        positionIntegrator = new ODESolverEuler(&PositionDerivative, p, this);
        break;
    }
}

bool RigidBody::HasIntegrators() const {
    // The size checks guard the [0]..[2] reads in Integrate; a loaded solver with another state
    // length leaves the body unintegrated.
    return velocityIntegrator.Get() && positionIntegrator.Get() &&
           velocityIntegrator->GetState().size() == 3 && positionIntegrator->GetState().size() == 3;
}

void RigidBody::RebuildMatrices() {
    const Math::Point2D& center = massProperties.GetCenterOfMass();
    const MatrixInputs inputs = {position.x, position.y, orientation, center.x, center.y};
    // The inputs are compared by bits, not values, so 0.0 against -0.0 counts as a change and
    // forces a rebuild.
    if (matricesBuilt && std::memcmp(&inputs, &matrixInputs, sizeof inputs) == 0) return;
    // Most bodies move without turning: the rotation (a sine and a cosine)
    // is rebuilt only for a new angle.
    const bool turned =
        !matricesBuilt || std::memcmp(&inputs.orientation, &matrixInputs.orientation, sizeof orientation) != 0;
    matrixInputs = inputs;
    matricesBuilt = true;
    // The rotation is built from degrees, so the stored radians are converted first.
    if (turned) rotationMatrix = Math::Matrix3::Rotation(orientation * kRadiansToDegrees);
    const Math::Point2D& c = massProperties.GetCenterOfMass();
    // The two leading translations combine into one by position, so the local centre c lands
    // exactly on position. For example, with c = (1,0) and position (5,5), c goes to (0,0), stays
    // there under rotation, then moves to (5,5).
    matrix = Math::Matrix3::Translation(position.x - c.x, position.y - c.y) *
             Math::Matrix3::Translation(c.x, c.y) * rotationMatrix * Math::Matrix3::Translation(-c.x, -c.y);
    Math::Inverse(matrix, inverseMatrix);
    // By the construction above, this equals position.
    worldCenterOfMass = matrix * c;
}

void RigidBody::UpdateTransform(bool postCollision) {
    RebuildMatrices();
    if (!postCollision && updateCallback)
        updateCallback(this, userData);
    else if (postCollisionCallback)
        postCollisionCallback(this, userData);
}

// Without writing the solver state too, the next Step would start from the old pose and overwrite
// this field.
void RigidBody::SetPosition(const Math::Vector2D& p) {
    position = Math::Point2D(p.x, p.y);
    if (positionIntegrator.Get() && positionIntegrator->GetState().size() == 3) {
        std::vector<float>& s = positionIntegrator->GetState();
        s[0] = p.x;
        s[1] = p.y;
    }
    // Only pose setters rebuild the matrices, since velocity does not enter them.
    RebuildMatrices();
}

void RigidBody::SetOrientation(float degrees) {
    orientation = degrees * kDegreesToRadians;
    if (positionIntegrator.Get() && positionIntegrator->GetState().size() == 3)
        positionIntegrator->GetState()[2] = orientation;
    RebuildMatrices();
}

float RigidBody::GetOrientation() const { return orientation * kRadiansToDegrees; }

void RigidBody::SetVelocity(const Math::Vector2D& v) {
    velocity = v;
    if (velocityIntegrator.Get() && velocityIntegrator->GetState().size() == 3) {
        std::vector<float>& s = velocityIntegrator->GetState();
        s[0] = v.x;
        s[1] = v.y;
    }
}

void RigidBody::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity = degreesPerSecond * kDegreesToRadians;
    if (velocityIntegrator.Get() && velocityIntegrator->GetState().size() == 3)
        velocityIntegrator->GetState()[2] = angularVelocity;
}

float RigidBody::GetAngularVelocity() const { return angularVelocity * kRadiansToDegrees; }

int32_t RigidBody::AddForce(const Core::Pointer<Force>& f) {
    // A negative time to live is raised to zero before the force is stored.
    if (f.Get() && f->GetTimeToLive() < 0.0f) f->SetTimeToLive(0.0f);
    return static_cast<int32_t>(forces.AddForce(f));
}

bool RigidBody::RemoveForce(int32_t index) { return forces.RemoveForce(index); }

bool RigidBody::RemoveAllForces() { return forces.RemoveAllForces(); }

// The sums are cleared first, and the world scale then multiplies both. For example, with scale 2
// and forces summing to (3,0), the stored force is (6,0).
void RigidBody::EvaluateForces(float step) {
    force = Math::Vector2D();
    torque = 0.0f;
    forces.UpdateForces(step, force, torque);
    const float scale = WorldSettings::GetScale();
    force = force * scale;
    torque = torque * scale;
}

// Time and state are ignored. Every stage of a multi-stage solver gets the same acceleration,
// taken from the force of the last EvaluateForces call. For example, an inverse mass of 0.5 with
// force (6,0) gives out[0] = 3, plus slot[0] when a solver slot is set.
void RigidBody::VelocityDerivative(float, const std::vector<float>&, std::vector<float>& out,
                                   RigidBody* b) {
    const MassProperties& m = b->massProperties;
    out[0] = static_cast<float>(static_cast<double>(m.GetInverseMass()) * b->force.x);
    out[1] = static_cast<float>(static_cast<double>(m.GetInverseMass()) * b->force.y);
    out[2] = static_cast<float>(static_cast<double>(m.GetInverseInertia()) * b->torque);
    if (b->solverSlot) {
        out[0] += b->solverSlot[0];
        out[1] += b->solverSlot[1];
        out[2] += b->solverSlot[2];
    }
}

// This reads the body's velocity fields, which Integrate has just refreshed, so the pose moves
// with this step's velocity rather than the previous one.
void RigidBody::PositionDerivative(float, const std::vector<float>&, std::vector<float>& out,
                                   RigidBody* b) {
    out[0] = b->velocity.x;
    out[1] = b->velocity.y;
    out[2] = b->angularVelocity;
}

void RigidBody::Integrate(float step) {
    if (!HasIntegrators()) return;
    velocityIntegrator->Step(step);
    const std::vector<float>& v = velocityIntegrator->GetState();
    velocity = Math::Vector2D(v[0], v[1]);
    angularVelocity = v[2];

    const float eps = WorldSettings::GetEpsilon();
    // Components with magnitude at or below epsilon (by default 1e-10) become exactly zero.
    if (std::fabs(velocity.x) <= eps) velocity.x = 0.0f;
    if (std::fabs(velocity.y) <= eps) velocity.y = 0.0f;
    if (std::fabs(angularVelocity) <= eps) angularVelocity = 0.0f;

    // With the defaults (2π base, scale 1) the limit is about 6.283 rad/s. SetAngularVelocity
    // takes degrees, hence the conversion, and it also writes the solver's slot 2, so the next
    // velocity step starts from the clamped value.
    const float limit = WorldSettings::GetMaximumAngularSpeedBase() * WorldSettings::GetScale();
    if (angularVelocity < -limit)
        SetAngularVelocity(-limit * kRadiansToDegrees);
    else if (angularVelocity > limit)
        SetAngularVelocity(limit * kRadiansToDegrees);

    positionIntegrator->Step(step);
    const std::vector<float>& p = positionIntegrator->GetState();
    position = Math::Point2D(p[0], p[1]);
    orientation = p[2];
    // False selects the update callback when one is set.
    UpdateTransform(false);
}

// Neither the matrices nor the solver state change here.
void RigidBody::MovePose(float dx, float dy, float dRadians) {
    position.x += dx;
    position.y += dy;
    orientation += dRadians;
}

// An integrator read from a file is bound to this body, unless a damaged
// file hands out one that another body (or this body's other integrator)
// already drives: its plain body pointer could then outlive that body.
ODESolver* RigidBody::Claim(ODESolver* integrator, ODESolver::Derivative derivative) {
    if (!integrator || integrator->GetBody()) return nullptr;
    // The derivative is set here, so whichever function the file's solver held is replaced by the
    // one this body chooses for that state.
    integrator->SetDerivative(derivative);
    integrator->SetBody(this);
    return integrator;
}

// Load reads in exactly this order, so any field added must be added at the same place in both.
void RigidBody::Save(Core::File* f) {
    Core::Object::Save(f);
    massProperties.Save(f);
    forces.Save(f);
    Stream::WriteVector(f, force);
    Stream::WriteFloat(f, torque);
    Stream::WriteVector(f, velocity);
    Stream::WriteFloat(f, angularVelocity);
    Stream::WriteVector(f, position);
    Stream::WriteFloat(f, orientation);
    Stream::WriteMatrix(f, rotationMatrix);
    Stream::WriteMatrix(f, matrix);
    Stream::WriteMatrix(f, inverseMatrix);
    Stream::WriteVector(f, worldCenterOfMass);
    // The process-wide base is written with each body, and Load installs it for every body.
    Stream::WriteFloat(f, WorldSettings::GetMaximumAngularSpeedBase());
    Stream::WriteInt(f, integratorKind);
    f->WriteObject(velocityIntegrator.Get());
    f->WriteObject(positionIntegrator.Get());
}

void RigidBody::Load(Core::File* f) {
    Core::Object::Load(f);
    massProperties.Load(f);
    forces.Load(f);
    Stream::ReadVector(f, force);
    torque = Stream::ReadFloat(f);
    Stream::ReadVector(f, velocity);
    angularVelocity = Stream::ReadFloat(f);
    Stream::ReadVector(f, position);
    orientation = Stream::ReadFloat(f);
    matricesBuilt = false; // the loaded matrices need not match the loaded pose
    Stream::ReadMatrix(f, rotationMatrix);
    Stream::ReadMatrix(f, matrix);
    Stream::ReadMatrix(f, inverseMatrix);
    Stream::ReadVector(f, worldCenterOfMass);
    // SetMaximumAngularSpeedBase ignores a stored value that is not positive or not finite.
    WorldSettings::SetMaximumAngularSpeedBase(Stream::ReadFloat(f));
    integratorKind = Stream::ReadInt(f);
    // A null result leaves the body without that integrator, so HasIntegrators is false and
    // Integrate skips the body.
    velocityIntegrator = Claim(f->ReadObjectAs<ODESolver>(), &VelocityDerivative);
    positionIntegrator = Claim(f->ReadObjectAs<ODESolver>(), &PositionDerivative);
}

} // namespace Physics2D

// The namespaced name is the one PhysicsScriptName reduces to "RigidBody".
QUILL_REGISTER_CLASS(Physics2D::RigidBody, "Physics2D::RigidBody")
