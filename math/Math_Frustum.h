#pragma once

#include "math/Math_Classification.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

namespace Math {

class BoundingBox;

// A camera's view volume: planes with normals pointing inwards, in the order
// top, bottom, near, far, right, left, and corners in the box corner order.
class Frustum {
public:
    enum { TOP, BOTTOM, NEAR_PLANE, FAR_PLANE, RIGHT, LEFT, PLANE_COUNT };
    enum { CORNER_COUNT = 8 };

    Matrix4 projection;
    Plane planes[PLANE_COUNT];
    Vector3D corners[CORNER_COUNT];

    // Builds planes and corners from a symmetric perspective projection.
    void SetProjection(const Matrix4& m);
    // Moves the current planes and corners by m; calls accumulate.
    void Transform(const Matrix4& m);
    // OUTSIDE when every corner is behind one plane, INTERSECTING when some
    // plane has a corner behind it, INSIDE otherwise.
    Classification ClassifyBox(const BoundingBox& box) const;
};

} // namespace Math
