/*
 * Checks the helpers in Collision_Utilities: point out-codes, clipping a segment to a rectangle
 * with the side hit at each crossing, direction angles, and circle-rectangle overlap.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "collision/Collision_Utilities.h"

using namespace Collision2D;

TEST(CollisionUtilities, OutCodes)
{
    // With x in 0..10 and y in 0..4, y above 4 gives 1, x beyond 10 gives 4, and below-left gives
    // 10; a point on the corner counts as inside.
    EXPECT_EQ(ComputeOutCode(5, 5, 0, 10, 0, 4), 1);
    EXPECT_EQ(ComputeOutCode(-1, -1, 0, 10, 0, 4), 10);
    EXPECT_EQ(ComputeOutCode(10, 4, 0, 10, 0, 4), 0);
    EXPECT_EQ(ComputeOutCode(11, 2, 0, 10, 0, 4), 4);
}

TEST(CollisionUtilities, ClipsSegmentsWithSides)
{
    struct Case {
        float x1, y1, x2, y2, xA, xB;
        int n;
        float px[2], py[2];
        int side[2];
    };
    // Only crossings of the rectangle's edges are returned. A segment through two sides gives two
    // points and one ending inside gives one, while segments wholly outside or wholly inside give
    // none.
    const Case cases[] = {
        {-5, 5, 15, 5, 0, 10, 2, {0, 10}, {5, 5}, {1, 3}},
        {-5, 5, 15, 5, 10, 0, 2, {0, 10}, {5, 5}, {1, 3}}, // bounds in either order
        {5, 5, 5, 20, 0, 10, 1, {5, 0}, {10, 0}, {0, 0}},
        {-5, -5, -1, 20, 0, 10, 0, {0, 0}, {0, 0}, {0, 0}},
        {2, 2, 8, 8, 0, 10, 0, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        Math::Point2D points[2];
        uint8_t sides[2] = {9, 9};
        const int n = ClipLineSegmentToRectangle(c.x1, c.y1, c.x2, c.y2, c.xA, c.xB, 0, 10, points, sides);
        ASSERT_EQ(n, c.n);
        for (int k = 0; k < n; ++k) {
            EXPECT_FLOAT_EQ(points[k].x, c.px[k]);
            EXPECT_FLOAT_EQ(points[k].y, c.py[k]);
            EXPECT_EQ(sides[k], c.side[k]);
        }
    }
}

TEST(CollisionUtilities, DirectionAngleAndCircleOverlap)
{
    const float pi = 3.14159265f;
    const float over = 1.0000001f; // a normalised vector can come out a bit long
    const struct {
        float x, y, angle;
    } angles[] = {
        {0, -1, -pi / 2},         {-1, 0, pi},        {-0.6f, -0.8f, pi + 0.9272952f}, {1, 0, 0},
        {over, 0, 0},             {-over, 0, pi},     {0, -over, -pi / 2},             {-0.0001f, -over, 3 * pi / 2},
    };
    for (const auto& a : angles)
        EXPECT_NEAR(DirectionAngle(a.x, a.y), a.angle, 1e-5f) << a.x << ", " << a.y;

    // A circle touching the edge at exactly its radius counts as overlapping.
    EXPECT_TRUE(CircleOverlapsRectangle(-1, 5, 1, 0, 10, 0, 10));
    EXPECT_FALSE(CircleOverlapsRectangle(-1.01f, 5, 1, 0, 10, 0, 10));
    EXPECT_TRUE(CircleOverlapsRectangle(5, 5, 0.1f, 0, 10, 0, 10));
}
