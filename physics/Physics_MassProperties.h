#pragma once

#include "math/Math_Point2D.h"

namespace Core {
class File;
}

namespace Physics2D {

// Mass, moment of inertia about the centre of mass, their inverses and the
// body-local centre of mass. A zero mass or inertia stands for an infinite
// one: its inverse is 0.
class MassProperties {
public:
    MassProperties();
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    // Copying derives the inverses again; assignment copies them as they are.
    MassProperties(const MassProperties& other);
    MassProperties& operator=(const MassProperties& other);
    ~MassProperties() {}

    void SetMass(float mass);
    float GetMass() const { return mass; }
    float GetInverseMass() const { return inverseMass; }
    void SetInertia(float inertia);
    float GetInertia() const { return inertia; }
    float GetInverseInertia() const { return inverseInertia; }
    void SetCenterOfMass(const Math::Point2D& c) { centerOfMass = c; }
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass; }

    // 24 bytes: mass, inverse mass, inertia, inverse inertia, centre x, y.
    void Save(Core::File* file) const;
    void Load(Core::File* file);

private:
    float mass;
    float inverseMass;
    float inertia;
    float inverseInertia;
    Math::Point2D centerOfMass;
};

} // namespace Physics2D
