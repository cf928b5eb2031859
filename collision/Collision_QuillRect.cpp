/*
 * Rectangle math for the collision subsystem and its four-float file form: intersection, union,
 * rotated bounds and containment. Each function takes plain rectangles and writes any result
 * through an out parameter.
 */
#include "collision/Collision_QuillRect.h"

#include <cmath>

#include "collision/Collision_FileIO.h"

namespace Collision2D {

void QuillRect::Write(Core::File& file) const
{
    FileIO::PutF32(file, top);
    FileIO::PutF32(file, left);
    FileIO::PutF32(file, right);
    FileIO::PutF32(file, bottom);
}

// Reads in Write's order and stops at the first failure, so the fields already read stay
// overwritten.
bool QuillRect::Read(Core::File& file)
{
    return FileIO::GetF32(file, top) && FileIO::GetF32(file, left) &&
           FileIO::GetF32(file, right) && FileIO::GetF32(file, bottom);
}

// With y up, the overlap takes the lower top and the higher bottom, and out is written even when
// false is returned. Example: right edges 10 and 20 with left edges 0 and 9.5 give a width of 0.5,
// which truncates to 0, so the result is false despite a real overlap.
bool IntersectRects(const QuillRect& a, const QuillRect& b, QuillRect& out)
{
    out.right = a.right < b.right ? a.right : b.right;
    out.bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    out.left = a.left > b.left ? a.left : b.left;
    out.top = a.top < b.top ? a.top : b.top;
    const float w = out.right - out.left;
    const float h = out.top - out.bottom;
    // Compared as truncated whole units; written so huge values cannot overflow an int.
    return std::trunc(w) > 0.0f && std::trunc(h) > 0.0f;
}

void UniteRects(const QuillRect& a, const QuillRect& b, QuillRect& out)
{
    const QuillRect r(a.top > b.top ? a.top : b.top, a.left < b.left ? a.left : b.left,
                      a.right > b.right ? a.right : b.right,
                      a.bottom < b.bottom ? a.bottom : b.bottom);
    out = r;
}

// Angles 0 and 360 skip the rotation. Example: top 1, left 0, right 2, bottom 0 at 90 degrees
// turns the corners to x in [-1, 0] and y in [0, 2], giving left -1, right 0, bottom 0 and top 2
// before the move.
void TransformRect(const QuillRect& rect, QuillRect& out, float x, float y, float angle)
{
    QuillRect r = rect;
    if (angle != 0.0f && angle != 360.0f) {
        const float rad = angle * 0.017453292f;
        const float c = std::cos(rad);
        const float s = std::sin(rad);
        const float cx[4] = {rect.right, rect.left, rect.left, rect.right};
        const float cy[4] = {rect.top, rect.top, rect.bottom, rect.bottom};
        float minX = 99999.0f, minY = 99999.0f, maxX = -99999.0f, maxY = -99999.0f;
        for (int i = 0; i < 4; ++i) {
            const float px = c * cx[i] - s * cy[i];
            const float py = s * cx[i] + c * cy[i];
            if (px < minX) minX = px;
            if (px > maxX) maxX = px;
            if (py < minY) minY = py;
            if (py > maxY) maxY = py;
        }
        r.left = minX;
        r.right = maxX;
        r.bottom = minY;
        r.top = maxY;
    }
    r.left += x;
    r.right += x;
    r.top += y;
    r.bottom += y;
    out = r;
}

// True when a lies within b, edges included.
bool IsRectInside(const QuillRect& a, const QuillRect& b)
{
    return b.top >= a.top && b.bottom <= a.bottom && b.left <= a.left && b.right >= a.right;
}

} // namespace Collision2D
