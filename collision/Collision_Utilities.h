#pragma once

#include <cstddef>
#include <cstdint>

#include "math/Math_Point2D.h"

namespace Collision2D {

// Region bits of a point against a rectangle: 1 above, 2 below, 4 right, 8 left.
int ComputeOutCode(float x, float y, float xMin, float xMax, float yMin, float yMax);

// Clips the segment to the rectangle (bounds in either order); writes the
// crossing points, end point 1's first, with the side each lies on
// (0 top, 1 left, 2 bottom, 3 right); returns how many.
int ClipLineSegmentToRectangle(float x1, float y1, float x2, float y2, float xA, float xB,
                               float yA, float yB, Math::Point2D points[2], uint8_t sides[2]);

// Truncation toward zero held inside the int range (NaN gives 0), so that
// far-away coordinates still give a cell index to clamp.
inline int32_t TruncToInt(float v)
{
    if (!(v > -2.0e9f))
        return v != v ? 0 : -2000000000;
    if (v > 2.0e9f)
        return 2000000000;
    return int32_t(v);
}

// Angle in radians, counter-clockwise from +x, of a unit vector; in [-pi/2, 3pi/2).
float DirectionAngle(float x, float y);

// True when the circle touches or overlaps the rectangle.
bool CircleOverlapsRectangle(float cx, float cy, float radius, float xMin, float xMax, float yMin,
                             float yMax);

} // namespace Collision2D
