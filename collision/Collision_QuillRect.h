#pragma once

namespace Core {
class File;
}

namespace Collision2D {

// Axis-aligned rectangle of the collision subsystem, y up.
class QuillRect {
public:
    // Zeroes: nothing may read an unassigned rectangle's garbage.
    QuillRect() : top(0.0f), left(0.0f), right(0.0f), bottom(0.0f) {}
    QuillRect(float t, float l, float r, float b) : top(t), left(l), right(r), bottom(b) {}

    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    float top;
    float left;
    float right;
    float bottom;
};

// Ranges overlap with inclusive bounds: touching edges or corners overlap.
// Inline: the broad phase calls it for every pair sharing a cell.
inline bool RangesOverlap(float lo1, float hi1, float lo2, float hi2)
{
    return (hi2 >= lo1 && hi2 <= hi1) || (lo2 >= lo1 && lo2 <= hi1) ||
           (lo1 >= lo2 && hi1 <= hi2);
}
inline bool RectsOverlap(const QuillRect& a, const QuillRect& b)
{
    return RangesOverlap(a.left, a.right, b.left, b.right) &&
           RangesOverlap(a.bottom, a.top, b.bottom, b.top);
}
// Writes the overlap; true only when it is at least one whole unit each way.
bool IntersectRects(const QuillRect& a, const QuillRect& b, QuillRect& out);
void UniteRects(const QuillRect& a, const QuillRect& b, QuillRect& out);
// Bounds of rect turned by angle degrees about the origin, then moved by (x, y).
void TransformRect(const QuillRect& rect, QuillRect& out, float x, float y, float angle);
bool IsRectInside(const QuillRect& a, const QuillRect& b);

} // namespace Collision2D
