#pragma once

#include <cstddef>
#include <vector>

#include "math/Math_Plane.h"
#include "math/Math_Vector3D.h"

namespace Math {

// Corners in the order near-top-right, near-top-left, far-top-left,
// far-top-right, near-bottom-right, near-bottom-left, far-bottom-left,
// far-bottom-right (top = larger y, near = larger z, right = larger x);
// face planes top, bottom, near, far, right, left.
class BoundingBox {
public:
    enum { CORNER_COUNT = 8, PLANE_COUNT = 6 };

    Vector3D center;
    Vector3D corners[CORNER_COUNT];
    Plane planes[PLANE_COUNT];

    BoundingBox() {}

    // The axis-aligned box around a and b grown by margin, through the
    // process-wide scratch boxes. Not re-entrant; main thread only.
    static BoundingBox& Merge(BoundingBox& out, const BoundingBox& a, const BoundingBox& b, float margin);
    // The axis-aligned box around every box of the list grown by margin
    // (a negative margin counts as 0). An empty list gives an all-zero box.
    static BoundingBox& Enclose(BoundingBox& out, const std::vector<BoundingBox>& boxes, float margin);
    static BoundingBox& Enclose(BoundingBox& out, const BoundingBox* boxes, std::size_t count, float margin);
};

// The two scratch boxes behind Merge: created once after the core has
// started and destroyed once before it shuts down.
void CreateScratchBoxes();
void DestroyScratchBoxes();
// The scratch list, or null when it is absent.
std::vector<BoundingBox>* GetScratchBoxes();

} // namespace Math
