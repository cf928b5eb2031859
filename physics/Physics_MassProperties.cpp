/*
 * Each constructor and setter derives an inverse through Inverse, so a zero value yields a zero
 * inverse instead of a division by zero.
 */
#include "physics/Physics_MassProperties.h"

#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {
// 0 maps to 0 rather than infinity, while 4 maps to 0.25.
float Inverse(float v) { return v == 0.0f ? 0.0f : 1.0f / v; }
} // namespace

MassProperties::MassProperties()
    : mass(0.0f), inverseMass(0.0f), inertia(0.0f), inverseInertia(0.0f) {}

MassProperties::MassProperties(float m, float i, const Math::Point2D& c)
    : mass(m), inverseMass(Inverse(m)), inertia(i), inverseInertia(Inverse(i)), centerOfMass(c) {}

MassProperties::MassProperties(const MassProperties& o)
    : mass(o.mass),
      inverseMass(Inverse(o.mass)),
      inertia(o.inertia),
      inverseInertia(Inverse(o.inertia)),
      centerOfMass(o.centerOfMass) {}

MassProperties& MassProperties::operator=(const MassProperties& o) {
    mass = o.mass;
    inverseMass = o.inverseMass;
    inertia = o.inertia;
    inverseInertia = o.inverseInertia;
    centerOfMass = o.centerOfMass;
    return *this;
}

void MassProperties::SetMass(float m) {
    mass = m;
    inverseMass = Inverse(m);
}

void MassProperties::SetInertia(float i) {
    inertia = i;
    inverseInertia = Inverse(i);
}

// The inverses are written alongside mass and inertia, in the same order that Load reads them.
void MassProperties::Save(Core::File* f) const {
    Stream::WriteFloat(f, mass);
    Stream::WriteFloat(f, inverseMass);
    Stream::WriteFloat(f, inertia);
    Stream::WriteFloat(f, inverseInertia);
    Stream::WriteVector(f, centerOfMass);
}

// The stored inverses are read back as they are, not derived again from mass and inertia, so a
// file's inverses are taken as given.
void MassProperties::Load(Core::File* f) {
    mass = Stream::ReadFloat(f);
    inverseMass = Stream::ReadFloat(f);
    inertia = Stream::ReadFloat(f);
    inverseInertia = Stream::ReadFloat(f);
    Stream::ReadVector(f, centerOfMass);
}

} // namespace Physics2D
