#pragma once

#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

namespace Math {

// out[i] := m * points[i] for i < count, each exactly as Matrix4 * Vector3D
// computes it (w = 1). One call for a whole box spares a call per corner.
// `out` may be `points`.
void TransformPoints(const Matrix4& m, const Vector3D* points, Vector3D* out, int count);

} // namespace Math
