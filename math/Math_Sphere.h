/*
 * A sphere given by a centre and a radius; by default the centre is zero and the radius is 1.
 */
#pragma once

#include "math/Math_Vector3D.h"

namespace Math {

class Sphere {
public:
    Vector3D center;
    float radius;

    Sphere() : radius(1.0f) {}
    Sphere(const Vector3D& c, float r) : center(c), radius(r) {}
};

} // namespace Math
