/*
 * Implements what all joints share: default state, binding row pointers into the solver's arrays,
 * writing a row's target, softness and bounds, and the common saved header. A derived joint calls
 * Joint::Save and Joint::Load before its own fields. Load checks the stored row counts against the
 * kind's fixed count before BuildRows can write through them.
 */
#include "physics/Physics_Joint.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

Joint::Joint()
    : kind(Base),
      baseRowCount(0),
      rowCount(0),
      active(true),
      rowJacobianLinear1(nullptr),
      rowJacobianAngular1(nullptr),
      rowJacobianLinear2(nullptr),
      rowJacobianAngular2(nullptr),
      errorReduction(0.0f),
      rowTarget(nullptr),
      rowSoftness(nullptr),
      rowLowerBound(nullptr),
      rowUpperBound(nullptr),
      rowLinks(nullptr),
      isContact(false) {}

Joint::~Joint() {}

// Keeps the error reduction within [0, 1]; e.g. 1.5 becomes 1 and -0.2 becomes 0.
float Joint::ClampErrorReduction(float e) {
    if (e < 0.0f) return 0.0f;
    if (e > 1.0f) return 1.0f;
    return e;
}

void Joint::SetBodies(RigidBody* b1, RigidBody* b2) {
    body1 = b1;
    body2 = b2;
}

// A Jacobian row is six floats: body 1's linear part at offset 0 and angular at 2, then body 2's
// at 3 and 5. The other arrays are offset by first, so index k addresses solver row first + k.
void Joint::BindRows(ConstraintSolver& solver, uint32_t first) {
    float* row = solver.GetJacobianRow(first);
    rowJacobianLinear1 = row;
    rowJacobianAngular1 = row + 2;
    rowJacobianLinear2 = row + 3;
    rowJacobianAngular2 = row + 5;
    rowTarget = solver.GetTarget() + first;
    rowSoftness = solver.GetSoftness() + first;
    rowLowerBound = solver.GetLowerBound() + first;
    rowUpperBound = solver.GetUpperBound() + first;
    rowLinks = solver.GetRowLinks() + first;
}

void Joint::UnbindRows() {
    rowJacobianLinear1 = rowJacobianAngular1 = rowJacobianLinear2 = rowJacobianAngular2 = nullptr;
    rowTarget = rowSoftness = rowLowerBound = rowUpperBound = nullptr;
    rowLinks = nullptr;
}

void Joint::SetRow(int k, float target, float softness, float lower, float upper) const {
    rowTarget[k] = target;
    rowSoftness[k] = softness;
    rowLowerBound[k] = lower;
    rowUpperBound[k] = upper;
}

void Joint::Save(Core::File* f) {
    Stream::WriteUInt(f, kind);
    Stream::WriteInt(f, baseRowCount);
    Stream::WriteInt(f, rowCount);
    Stream::WriteBool(f, active);
    Stream::WriteFloat(f, errorReduction);
    // The positional-pass flag is a static solver setting; every joint record stores it, and Load
    // writes it back into the solver.
    Stream::WriteBool(f, ConstraintSolver::IsPositionalPass());
    Stream::WriteBool(f, isContact);
    f->WriteObject(body1.Get());
    f->WriteObject(body2.Get());
}

void Joint::Load(Core::File* f) {
    kind = Stream::ReadUInt(f);
    baseRowCount = Stream::ReadInt(f);
    rowCount = Stream::ReadInt(f);
    active = Stream::ReadBool(f);
    errorReduction = Stream::ReadFloat(f);
    ConstraintSolver::SetPositionalPassFlag(Stream::ReadBool(f));
    isContact = Stream::ReadBool(f);
    body1 = f->ReadObjectAs<RigidBody>();
    body2 = f->ReadObjectAs<RigidBody>();
    // E.g. a fixed joint record stating 2 base rows loads with 0, and a row count of 5 against a
    // base of 3 loads as 0.
    if (baseRowCount != KindRowCount()) baseRowCount = 0;
    if (rowCount < 0 || rowCount > baseRowCount + 1) rowCount = 0;
}

} // namespace Physics2D
