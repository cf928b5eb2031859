#pragma once

#include "math/Math_Geometry2D.h"

namespace Physics2D {

// Angles cross the interfaces in degrees; bodies and Jacobian rows work in
// radians. Both factors are single-precision as the rules use them.
const float kDegreesToRadians = 0.017453292f;
const float kRadiansToDegrees = 57.29578f;

// The z part of the cross product of two plane vectors.
using Math::Geometry2D::Cross;

} // namespace Physics2D
