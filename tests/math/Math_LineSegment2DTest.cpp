/*
 * Table-driven checks of LineSegment2D classification against another segment, a ray, a line and a
 * circle, plus its tangent, direction and angle predicates. Each case seeds the out-parameters
 * with sentinels (Untouched() and the far-off none segment) and compares them afterwards. A test
 * therefore fails both when a wanted point or overlap is missing and when one is written for a
 * code that should leave it alone. ClassifySegments is run on similar pairs to show that it treats
 * near-collinear segments differently from the member method.
 */
#include <gtest/gtest.h>

#include "Math_TestUtil.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

using Math::Circle2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Vector2D;

namespace {

// Endpoints are given as A then B; the order matters because several expected overlaps below keep
// a particular endpoint first.
LineSegment2D Seg(float ax, float ay, float bx, float by) {
    return LineSegment2D(Point2D(ax, ay), Point2D(bx, by));
}

// Ten units along the x axis, so a crossing at x = 5 lands on (5, 0) and shared ends on (0, 0) or
// (10, 0).
const LineSegment2D kBase = Seg(0, 0, 10, 0);

} // namespace

TEST(LineSegment2D, ClassifyToLineSegment) {
    struct Case {
        const char* name;
        LineSegment2D self;
        LineSegment2D other;
        Math::Classification code;
        Point2D point;          // written for INTERSECTING
        LineSegment2D overlap;  // written for OVERLAPPING
    };
    // A sentinel at (-999, -999) at both ends: it seeds the overlap out-parameter and is the
    // expected overlap for every non-overlapping case, so an unwanted write shows up.
    const LineSegment2D none = Seg(-999, -999, -999, -999);
    // An offset of 0.05 still overlaps the whole base segment while 0.5 is only parallel. Reversed
    // cases expect the same overlap as their forward twins, so the other segment's direction does
    // not change the result. When the overlap reaches past A it is expected as (2, 0)-(0, 0),
    // inner end first.
    const Case cases[] = {
        {"crossing", kBase, Seg(5, -5, 5, 5), Math::INTERSECTING, {5, 0}, none},
        {"other misses", kBase, Seg(5, 1, 5, 5), Math::NOT_INTERSECTING, Untouched(), none},
        {"touch at end", kBase, Seg(10, 0, 10, 5), Math::INTERSECTING, {10, 0}, none},
        {"parallel beyond tolerance", kBase, Seg(0, 0.5f, 10, 0.5f), Math::PARALLEL, Untouched(), none},
        {"parallel within tolerance", kBase, Seg(0, 0.05f, 10, 0.05f), Math::OVERLAPPING, Untouched(), kBase},
        {"other inside", kBase, Seg(2, 0, 4, 0), Math::OVERLAPPING, Untouched(), Seg(2, 0, 4, 0)},
        {"overlap at end", kBase, Seg(8, 0, 12, 0), Math::OVERLAPPING, Untouched(), Seg(8, 0, 10, 0)},
        {"reversed overlap", kBase, Seg(12, 0, 8, 0), Math::OVERLAPPING, Untouched(), Seg(8, 0, 10, 0)},
        {"overlap at start", kBase, Seg(-3, 0, 2, 0), Math::OVERLAPPING, Untouched(), Seg(2, 0, 0, 0)},
        {"reversed at start", kBase, Seg(2, 0, -3, 0), Math::OVERLAPPING, Untouched(), Seg(2, 0, 0, 0)},
        {"this is shorter", Seg(8, 0, 12, 0), kBase, Math::OVERLAPPING, Untouched(), Seg(8, 0, 10, 0)},
        {"this inside other", Seg(2, 0, 4, 0), kBase, Math::OVERLAPPING, Untouched(), Seg(2, 0, 4, 0)},
        {"collinear apart", kBase, Seg(12, 0, 14, 0), Math::COLLINEAR_APART, Untouched(), none},
        {"vertical overlap", Seg(0, 0, 0, 10), Seg(0, 8, 0, 12), Math::OVERLAPPING, Untouched(),
         Seg(0, 8, 0, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched();
        LineSegment2D overlap = none;
        EXPECT_EQ(c.self.ClassifyToLineSegment(c.other, point, overlap), c.code);
        EXPECT_TRUE(PointNear(point, c.point));
        EXPECT_TRUE(PointNear(overlap.A, c.overlap.A));
        EXPECT_TRUE(PointNear(overlap.B, c.overlap.B));
    }
}

TEST(LineSegment2D, ClassifySegmentsUsesExactCollinearity) {
    struct Case {
        LineSegment2D a;
        LineSegment2D b;
        Math::Classification code;
    };
    // Unlike ClassifyToLineSegment, the 0.05 offset here gives PARALLEL rather than OVERLAPPING:
    // this function needs the segments exactly on one line.
    const Case cases[] = {
        {kBase, Seg(5, -5, 5, 5), Math::INTERSECTING},
        {kBase, Seg(5, 1, 5, 5), Math::NOT_INTERSECTING},
        {kBase, Seg(0, 0.5f, 10, 0.5f), Math::PARALLEL},
        {kBase, Seg(0, 0.05f, 10, 0.05f), Math::PARALLEL},
        {kBase, Seg(8, 0, 12, 0), Math::OVERLAPPING},
        {kBase, Seg(12, 0, 8, 0), Math::OVERLAPPING},
        {kBase, Seg(12, 0, 14, 0), Math::COLLINEAR_APART},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::ClassifySegments(c.a, c.b), c.code)
            << "(" << c.b.A.x << "," << c.b.A.y << ")-(" << c.b.B.x << "," << c.b.B.y << ")";
    }
}

TEST(LineSegment2D, ClassifyToRay) {
    struct Case {
        const char* name;
        Math::Ray2D ray;
        Math::Classification code;
        Point2D point;
        LineSegment2D overlap;
    };
    const LineSegment2D none = Seg(-999, -999, -999, -999);
    // A ray that starts on an end and leaves the segment meets it at that one point. One starting
    // inside gives the part from its origin onward, e.g. origin (4, 0) heading +x overlaps (10,
    // 0)-(4, 0). One that starts before A and heads along it covers the whole segment.
    const Case cases[] = {
        {"crossing", {{5, -5}, {0, 1}}, Math::INTERSECTING, {5, 0}, none},
        {"pointing away", {{5, -5}, {0, -1}}, Math::NOT_INTERSECTING, Untouched(), none},
        {"beside the segment", {{12, -5}, {0, 1}}, Math::NOT_INTERSECTING, Untouched(), none},
        {"parallel", {{0, 1}, {1, 0}}, Math::PARALLEL, Untouched(), none},
        {"from B outwards", {{10, 0}, {1, 0}}, Math::INTERSECTING, {10, 0}, none},
        {"from A outwards", {{0, 0}, {-1, 0}}, Math::INTERSECTING, {0, 0}, none},
        // B's ray parameter is -0, which is not below 0: the whole segment.
        {"from B inwards", {{10, 0}, {-1, 0}}, Math::OVERLAPPING, Untouched(), kBase},
        {"from inside forwards", {{4, 0}, {1, 0}}, Math::OVERLAPPING, Untouched(), Seg(10, 0, 4, 0)},
        {"from inside backwards", {{4, 0}, {-1, 0}}, Math::OVERLAPPING, Untouched(), Seg(0, 0, 4, 0)},
        {"behind the origin", {{12, 0}, {1, 0}}, Math::COLLINEAR_APART, Untouched(), none},
        {"before the segment", {{-5, 0}, {1, 0}}, Math::OVERLAPPING, Untouched(), kBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched();
        LineSegment2D overlap = none;
        EXPECT_EQ(kBase.ClassifyToRay(c.ray, point, overlap), c.code);
        EXPECT_TRUE(PointNear(point, c.point));
        EXPECT_TRUE(PointNear(overlap.A, c.overlap.A));
        EXPECT_TRUE(PointNear(overlap.B, c.overlap.B));
    }
}

TEST(LineSegment2D, ClassifyToLine) {
    struct Case {
        Math::Line2D line;
        Math::Classification code;
        Point2D point;
    };
    // Only a point is written, and the direction need not be unit: (0, -2) still finds (5, 0). A
    // line through x = 12 crosses the segment's own line outside 0..10, so it is NOT_INTERSECTING.
    // A collinear line is OVERLAPPING with the point left untouched.
    const Case cases[] = {
        {{{5, 3}, {0, -2}}, Math::INTERSECTING, {5, 0}},
        {{{10, 3}, {0, 1}}, Math::INTERSECTING, {10, 0}},
        {{{12, 3}, {0, 1}}, Math::NOT_INTERSECTING, Untouched()},
        {{{0, 1}, {1, 0}}, Math::PARALLEL, Untouched()},
        {{{-4, 0}, {-3, 0}}, Math::OVERLAPPING, Untouched()},
    };
    for (const Case& c : cases) {
        Point2D point = Untouched();
        EXPECT_EQ(kBase.ClassifyToLine(c.line, point), c.code) << c.line.point.x << "," << c.line.point.y;
        EXPECT_TRUE(PointNear(point, c.point));
    }
}

TEST(LineSegment2D, ClassifyToCircle) {
    // Default constructed; the cases expect radius 1 about the origin, e.g. the y axis meets it at
    // (0, -1) and (0, 1).
    const Circle2D unit;
    struct Case {
        LineSegment2D segment;
        Math::Classification code;
        Point2D first;
        Point2D second;
    };
    // With two crossings, first is the one nearer A; with one end inside, the single crossing goes
    // to first. A segment wholly inside or wholly outside writes nothing. A segment on the line x
    // = 1 is TANGENT only while it spans the touch point.
    const Case cases[] = {
        {Seg(0, -5, 0, 5), Math::TWO_POINTS, {0, -1}, {0, 1}},
        {Seg(0, 0, 0, 5), Math::ONE_POINT, {0, 1}, Untouched()},
        {Seg(0, -5, 0, 0), Math::ONE_POINT, {0, -1}, Untouched()},
        {Seg(1, -5, 1, 5), Math::TANGENT, {1, 0}, Untouched()},
        {Seg(1, 1, 1, 5), Math::NOT_INTERSECTING, Untouched(), Untouched()},
        {Seg(2, -5, 2, 5), Math::NOT_INTERSECTING, Untouched(), Untouched()},
        {Seg(0, -0.5f, 0, 0.5f), Math::NOT_INTERSECTING, Untouched(), Untouched()},
        {Seg(0, 2, 0, 5), Math::NOT_INTERSECTING, Untouched(), Untouched()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.segment.A.x << "," << c.segment.A.y << ")-("
                                          << c.segment.B.x << "," << c.segment.B.y << ")");
        Point2D first = Untouched();
        Point2D second = Untouched();
        EXPECT_EQ(c.segment.ClassifyToCircle(unit, first, second), c.code);
        EXPECT_TRUE(PointNear(first, c.first));
        EXPECT_TRUE(PointNear(second, c.second));

        // The circle's own form is the same operation.
        Point2D first2 = Untouched();
        Point2D second2 = Untouched();
        // EXPECT_EQ, not PointNear: the circle's form must give the very same floats.
        EXPECT_EQ(unit.ClassifyToLineSegment(c.segment, first2, second2), c.code);
        EXPECT_EQ(first2, first);
        EXPECT_EQ(second2, second);
    }
}

TEST(LineSegment2D, TangentAndDirectionTests) {
    const Circle2D unit;
    Point2D touch = Untouched();
    EXPECT_TRUE(Seg(1, -5, 1, 5).Tangent(unit, touch));
    EXPECT_TRUE(PointNear(touch, Point2D(1, 0)));
    touch = Untouched();
    EXPECT_FALSE(Seg(1, 1, 1, 5).Tangent(unit, touch));  // touches the circle's line beyond the segment
    // A crossing segment is not tangent; neither this call nor the previous one may write the
    // touch point.
    EXPECT_FALSE(Seg(0, -5, 0, 5).Tangent(unit, touch));
    EXPECT_EQ(touch, Untouched());

    EXPECT_TRUE(kBase.Perpendicular(Seg(3, 3, 3, 9)));
    EXPECT_FALSE(kBase.Perpendicular(Seg(3, 3, 4, 9)));
    // Direction does not matter: (3, 3)-(1, 3) runs the other way and is still parallel.
    EXPECT_TRUE(kBase.Parallel(Seg(3, 3, 1, 3)));
    EXPECT_FALSE(kBase.Parallel(Seg(3, 3, 13, 3.001f)));  // raw cross product 0.01 is beyond 0.0005
    // Aligned means on the same line, not touching: (20, 0)-(30, 0) is disjoint from kBase yet
    // aligned.
    EXPECT_TRUE(kBase.Alligned(Seg(20, 0, 30, 0)));
    EXPECT_FALSE(kBase.Alligned(Seg(20, 1, 30, 1)));

    // The angle is in radians and unsigned: a right angle gives pi/2, opposite directions give pi
    // and equal directions give exactly 0.
    EXPECT_FLOAT_EQ(Seg(0, 0, 1, 0).AngleBetween(Seg(0, 0, 0, 3)), 1.5707964f);
    EXPECT_FLOAT_EQ(Seg(0, 0, 1, 0).AngleBetween(Seg(5, 5, 2, 5)), 3.1415927f);
    EXPECT_EQ(Seg(0, 0, 1, 1).AngleBetween(Seg(0, 0, 3, 3)), 0.0f);
    // A segment without length gives 0 rather than a NaN.
    EXPECT_EQ(Seg(2, 2, 2, 2).AngleBetween(Seg(0, 0, 1, 0)), 0.0f);
    EXPECT_EQ(Seg(0, 0, 1, 0).AngleBetween(Seg(2, 2, 2, 2)), 0.0f);
}
