/*
 * Checks the free functions on QuillRect, whose constructor and fields run top, left, right,
 * bottom with top above bottom. They cover overlap and intersection, turning about the origin and
 * then moving, union, containment, and a 16-byte file form that keeps every float bit.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "collision/Collision_QuillRect.h"
#include "core/Core_MemoryFile.h"

using namespace Collision2D;

namespace {

// With the default tolerance of 0, EXPECT_NEAR becomes an exact comparison.
void ExpectRect(const QuillRect& r, float top, float left, float right, float bottom, float tol = 0.0f)
{
    EXPECT_NEAR(r.top, top, tol);
    EXPECT_NEAR(r.left, left, tol);
    EXPECT_NEAR(r.right, right, tol);
    EXPECT_NEAR(r.bottom, bottom, tol);
}

} // namespace

TEST(QuillRect, OverlapAndIntersection)
{
    struct Case {
        QuillRect a, b;
        bool overlap;
        bool intersect;
    };
    const Case cases[] = {
        // corner touch: overlapping bounds, but no whole unit of overlap
        {{1, 0, 2, 0}, {2, 2, 3, 1}, true, false},
        // 0.9 in x, 5 in y
        {{5, 0, 10, 0}, {5, 9.1f, 20, 0}, true, false},
        // 1.0 and 1.0
        {{1, 0, 1, 0}, {1, 0, 1, 0}, true, true},
        {{2, 0, 2, 0}, {3, 1, 3, 1}, true, true},
        // one inside the other, both orders
        {{10, 0, 10, 0}, {6, 4, 6, 4}, true, true},
        {{6, 4, 6, 4}, {10, 0, 10, 0}, true, true},
        // apart
        {{1, 0, 1, 0}, {5, 3, 5, 3}, false, false},
    };
    // RectsOverlap accepts touching edges, while IntersectRects returns true only when the overlap
    // is at least 1 in both axes.
    for (const Case& c : cases) {
        QuillRect out;
        EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap);
        EXPECT_EQ(IntersectRects(c.a, c.b, out), c.intersect);
    }
    QuillRect out;
    // The corner touch still writes bounds: top min(1,2), left max(0,2), right min(2,3), bottom
    // max(0,1), a zero-size rectangle at (2,1).
    IntersectRects(QuillRect(1, 0, 2, 0), QuillRect(2, 2, 3, 1), out);
    ExpectRect(out, 1, 2, 2, 1);
}

TEST(QuillRect, TransformTurnsAboutOriginThenMoves)
{
    QuillRect out;
    // Corners (0,0), (2,0), (0,1) and (2,1) turned 90 degrees become (0,0), (0,2), (-1,0) and
    // (-1,2). Bounds of left -1, right 0, bottom 0, top 2, moved by (10,20), give 9, 10, 20 and
    // 22.
    TransformRect(QuillRect(1, 0, 2, 0), out, 10, 20, 90);
    ExpectRect(out, 22, 9, 10, 20, 1e-4f);

    const QuillRect r(3.3f, -1.7f, 2.9f, -8.1f);
    TransformRect(r, out, 0, 0, 360);
    // A 360-degree turn must reproduce the bits exactly, while 720 and -360 need only match within
    // 1e-4.
    EXPECT_EQ(std::memcmp(&out.top, &r.top, 4 * sizeof(float)), 0);
    TransformRect(r, out, 0, 0, 720);
    ExpectRect(out, r.top, r.left, r.right, r.bottom, 1e-4f);
    TransformRect(r, out, 0, 0, -360);
    ExpectRect(out, r.top, r.left, r.right, r.bottom, 1e-4f);

    // The bound seeds are part of the result for far-away rectangles.
    TransformRect(QuillRect(1, 200000, 300000, 0), out, 0, 0, 0.001f);
    // Every corner's x lies near 200000, so the expected left of 99999 comes from the starting
    // bound, not from any corner.
    EXPECT_EQ(out.left, 99999.0f);
}

TEST(QuillRect, UniteAndFileForm)
{
    QuillRect r(4, -2, 7, -9), out;
    UniteRects(r, r, out);
    ExpectRect(out, 4, -2, 7, -9);
    UniteRects(QuillRect(1, 0, 1, 0), QuillRect(5, 3, 6, 2), out);
    // Union takes the larger top and right and the smaller left and bottom: 5, 0, 6, 0.
    ExpectRect(out, 5, 0, 6, 0);

    Core::MemoryFile file;
    QuillRect odd(1.0f / 3.0f, -0.0f, 1e30f, -7.25f);
    odd.Write(file);
    ASSERT_EQ(file.GetBuffer().GetSize(), 16u);
    QuillRect back;
    ASSERT_TRUE(back.Read(file));
    // A bitwise comparison stops -0.0 from passing as 0.0 and stops 1/3 from passing by rounding.
    EXPECT_EQ(std::memcmp(&back.top, &odd.top, 16), 0);
    EXPECT_TRUE(IsRectInside(QuillRect(2, 1, 2, 1), QuillRect(3, 0, 3, 0)));
}
