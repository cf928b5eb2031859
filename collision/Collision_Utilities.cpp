/*
 * Geometry helpers for the collision code. They cover region codes of a point against a rectangle,
 * segment clipping built on those codes, the angle of a unit direction, and a circle-rectangle
 * overlap test.
 */
#include "collision/Collision_Utilities.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Collision2D {

int ComputeOutCode(float x, float y, float xMin, float xMax, float yMin, float yMax)
{
    // A point on an edge counts as inside. Example: y above yMax and x below xMin gives 1 + 8 = 9.
    int code = y > yMax ? 1 : (y < yMin ? 2 : 0);
    if (x > xMax)
        code += 4;
    else if (x < xMin)
        code += 8;
    return code;
}

int ClipLineSegmentToRectangle(float x1, float y1, float x2, float y2, float xA, float xB,
                               float yA, float yB, Math::Point2D points[2], uint8_t sides[2])
{
    // Sorting the bounds lets callers pass the corners in either order.
    if (xB < xA) std::swap(xA, xB);
    if (yB < yA) std::swap(yA, yB);
    int c1 = ComputeOutCode(x1, y1, xA, xB, yA, yB);
    int c2 = ComputeOutCode(x2, y2, xA, xB, yA, yB);
    // An end point that starts inside is never written, so a segment wholly inside the rectangle
    // returns 0, as does one that misses it.
    int n = 0;
    // Each round moves one end point onto an edge; four rounds per end point
    // are the most that can happen.
    for (int guard = 0; (c1 != 0 || c2 != 0) && (c1 & c2) == 0 && guard < 8 && n < 2; ++guard) {
        // The first end point still outside moves first. If both ends share an outside bit, the
        // segment misses and the loop stops without writing.
        const int c = c1 != 0 ? c1 : c2;
        float x, y;
        uint8_t side;
        // Vertical bits are handled before horizontal ones. Bit 1 or 2 set on one end and not
        // shared means the other end lies at a different y, so y2 - y1 is not zero here.
        if (c & 1) {
            y = yB;
            x = x1 + (x2 - x1) * (yB - y1) / (y2 - y1);
            side = 0;
        } else if (c & 2) {
            y = yA;
            x = x1 + (x2 - x1) * (yA - y1) / (y2 - y1);
            side = 2;
        } else if (c & 4) {
            x = xB;
            y = y1 + (y2 - y1) * (xB - x1) / (x2 - x1);
            side = 3;
        } else {
            x = xA;
            y = y1 + (y2 - y1) * (xA - x1) / (x2 - x1);
            side = 1;
        }
        // The side is overwritten until the moved end lands inside. Only a landing advances n, so
        // each kept side matches its point.
        sides[n] = side;
        int newCode;
        if (c == c1) {
            x1 = x;
            y1 = y;
            newCode = c1 = ComputeOutCode(x1, y1, xA, xB, yA, yB);
        } else {
            x2 = x;
            y2 = y;
            newCode = c2 = ComputeOutCode(x2, y2, xA, xB, yA, yB);
        }
        // Example: segment (-1,0.5)-(2,0.5) against [0,1]x[0,1]. c1 = 8 moves end 1 to (0,0.5) on
        // side 1 with n = 1. Then c2 = 4 moves end 2 to (1,0.5) on side 3 with n = 2.
        if (newCode == 0) {
            points[n] = Math::Point2D(x, y);
            ++n;
        }
    }
    return n;
}

float DirectionAngle(float x, float y)
{
    const double pi = 3.141592653589793;
    // A vector that is only nearly unit can have a component past +-1,
    // where acos and asin have no value.
    const double cx = std::max(-1.0, std::min(1.0, double(x)));
    const double cy = std::max(-1.0, std::min(1.0, double(y)));
    // Upper half-plane: acos gives [0, pi]. Lower half: asin gives [-pi/2, 0) on the right and pi
    // - asin gives (pi, 3pi/2) on the left. Example: (0,-1) gives -pi/2.
    if (y >= 0.0f)
        return float(std::acos(cx));
    if (x >= 0.0f)
        return float(std::asin(cy));
    return float(pi - std::asin(cy));
}

bool CircleOverlapsRectangle(float cx, float cy, float radius, float xMin, float xMax, float yMin,
                             float yMax)
{
    // A centre strictly inside overlaps at any radius, so no distance is needed.
    if (xMin < cx && cx < xMax && yMin < cy && cy < yMax)
        return true;
    // Clamps the centre to the rectangle to get its nearest point. Example: centre (3,0.5), radius
    // 1, box [0,2]x[0,1] gives nearest (2,0.5) at distance 1, which counts as touching.
    const float nx = cx <= xMin ? xMin : (cx >= xMax ? xMax : cx);
    const float ny = cy < yMin ? yMin : (cy > yMax ? yMax : cy);
    const float dx = cx - nx, dy = cy - ny;
    return radius >= std::sqrt(dx * dx + dy * dy);
}

} // namespace Collision2D
