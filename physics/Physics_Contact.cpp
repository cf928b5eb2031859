/*
 * Turns one contact point into two solver rows, one along the contact normal and one along its
 * tangent, with the tangent row's friction bound tied to the normal row's multiplier. Prepare
 * records each body's offset from its anchor before the step, BuildRows then fills the rows from
 * the bodies' current poses and velocities, and UpdateDepth measures penetration after the bodies
 * have moved. Save and Load stream the same fields in the same order.
 */
#include "physics/Physics_Contact.h"

#include "core/Core_ClassRegistry.h"

#include <cmath>

#include "physics/Physics_WorldSettings.h"
#include "physics/Physics_Stream.h"
#include "physics/Physics_Units.h"

namespace Physics2D {

Contact::Contact()
    : reserved1(0.0f), reserved2(0.0f), depth(0.0f), restitution(0.0f), friction(0.0f), betweenBodies(false) {}

Contact::Contact(const Math::Point2D& p, const Math::Vector2D& n, const Math::Point2D& a1, const Math::Point2D& a2,
                 float d, float e, float mu, bool between)
    : point(p),
      normal(n),
      anchor1(a1),
      anchor2(a2),
      reserved1(0.0f),
      reserved2(0.0f),
      depth(d),
      restitution(e),
      friction(mu),
      betweenBodies(between) {
    kind = ContactKind;
    baseRowCount = 2;
    isContact = true;
    normal.Normalize();
    // The tangent is the normal turned a quarter turn counterclockwise: a normal of (0,1) gives a
    // tangent of (-1,0).
    tangent = Math::Vector2D(-normal.y, normal.x);
}

bool Contact::HasUsableNormal() const { return normal.Length() >= kMinimumNormal; }

void Contact::Prepare() {
    // Kept so BuildRows can move the shared contact point by each body's own offset, giving
    // separate points on the two bodies.
    if (body1.Get()) displacement1 = body1->GetCenterOfMass() - anchor1;
    if (body2.Get()) displacement2 = body2->GetCenterOfMass() - anchor2;
}

// A normal shorter than kMinimumNormal yields no rows, so BuildRows returns early for it.
void Contact::UpdateRowCount() { rowCount = HasUsableNormal() ? baseRowCount : 0; }

void Contact::BuildRows() {
    if (rowCount < 2) return;
    RigidBody* b1 = body1.Get();
    RigidBody* b2 = body2.Get();
    point1 = point + displacement1;
    point2 = point + displacement2;
    arm1 = point1 - b1->GetCenterOfMass();
    arm2 = point2 - b2->GetCenterOfMass();
    // Stored in body space so UpdateDepth can carry the points along with each body's new matrix.
    localPoint1 = b1->GetInverseMatrix() * point1;
    localPoint2 = b2->GetInverseMatrix() * point2;

    const Math::Vector2D dirs[2] = {normal, tangent};
    // Each row holds six terms: body1's x, y and angular part, then body2's, which point the
    // opposite way.
    for (int k = 0; k < 2; ++k) {
        const Math::Vector2D& d = dirs[k];
        Linear1(k)[0] = d.x;
        Linear1(k)[1] = d.y;
        Angular1(k)[0] = Cross(arm1, d);
        Linear2(k)[0] = -d.x;
        Linear2(k)[1] = -d.y;
        Angular2(k)[0] = -Cross(arm2, d);
    }

    const float* J = Linear1(0);
    const Math::Vector2D& v1 = b1->GetVelocity();
    const Math::Vector2D& v2 = b2->GetVelocity();
    // Relative velocity along the normal, read straight from row 0's six terms.
    const float w = J[0] * v1.x + J[1] * v1.y + J[2] * b1->GetAngularVelocityRadians() + J[3] * v2.x + J[4] * v2.y +
                    J[5] * b2->GetAngularVelocityRadians();

    // In the positional pass the target pushes out the depth in one step; otherwise it is the
    // bounce speed, so restitution 0.5 with w = -2 gives a target of 1.
    const float target0 = ConstraintSolver::IsPositionalPass() ? depth * WorldSettings::GetSimulationInverseStep()
                                                               : -restitution * w;
    SetRow(0, target0, 0.0f, 0.0f, WorldSettings::GetPlusInfinity());
    SetRow(1, 0.0f, 0.0f, -friction, friction);
    // Friction follows the normal push: with a normal multiplier of 10 and friction 0.3, the
    // tangent row is held within ±3.
    rowLinks[1].boundRow = 0;
    rowLinks[1].boundScale = std::fabs(friction);
}

float Contact::UpdateDepth() {
    if (!body1.Get() || !body2.Get()) return 0.0f;
    movedPoint1 = body1->GetMatrix() * localPoint1;
    movedPoint2 = body2->GetMatrix() * localPoint2;
    separationAfter = movedPoint2 - movedPoint1;
    separationBefore = point2 - point1;
    // A non-positive dot means the points have passed each other, so no depth is reported;
    // otherwise it is the gap along the normal, never negative.
    if (separationBefore.Dot(separationAfter) > 0.0f) {
        const float d = separationAfter.Dot(normal);
        return d < 0.0f ? 0.0f : d;
    }
    return 0.0f;
}

void Contact::Save(Core::File* f) {
    Joint::Save(f);
    const Math::Vector2D* first[] = {&point, &normal, &tangent, &anchor1, &anchor2, &displacement1,
                                     &displacement2, &separationBefore, &separationAfter, &reservedVector};
    for (const Math::Vector2D* v : first) Stream::WriteVector(f, *v);
    Stream::WriteFloat(f, reserved1);
    Stream::WriteFloat(f, reserved2);
    const Math::Vector2D* second[] = {&localPoint1, &localPoint2, &point1, &point2,
                                      &movedPoint1, &movedPoint2, &arm1,   &arm2};
    for (const Math::Vector2D* v : second) Stream::WriteVector(f, *v);
    Stream::WriteFloat(f, depth);
    Stream::WriteFloat(f, restitution);
    Stream::WriteFloat(f, friction);
    Stream::WriteBool(f, betweenBodies);
}

// Must read exactly what Save writes, in the same order, or every later field is misread.
void Contact::Load(Core::File* f) {
    Joint::Load(f);
    Math::Vector2D* first[] = {&point, &normal, &tangent, &anchor1, &anchor2, &displacement1,
                               &displacement2, &separationBefore, &separationAfter, &reservedVector};
    for (Math::Vector2D* v : first) Stream::ReadVector(f, *v);
    reserved1 = Stream::ReadFloat(f);
    reserved2 = Stream::ReadFloat(f);
    Math::Vector2D* second[] = {&localPoint1, &localPoint2, &point1, &point2,
                                &movedPoint1, &movedPoint2, &arm1,   &arm2};
    for (Math::Vector2D* v : second) Stream::ReadVector(f, *v);
    depth = Stream::ReadFloat(f);
    restitution = Stream::ReadFloat(f);
    friction = Stream::ReadFloat(f);
    betweenBodies = Stream::ReadBool(f);
}

} // namespace Physics2D

QUILL_REGISTER_CLASS(Physics2D::Contact, "Physics2D::Contact")
