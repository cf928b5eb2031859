/*
 * Checks how Circle2D, Ray2D and Line2D classify themselves against circles, rays and lines,
 * mostly through tables of cases. Each case seeds the output points with Untouched() and compares
 * them afterwards with PointNear, so an expected Untouched() means the method must leave that
 * output as it was. A tangent case checks the same rule for a failed Tangent call. The file also
 * covers a default circle, self-assignment, a near-tangent rounding case, parallel and
 * perpendicular tests, and AngleBetween in degrees.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Math_TestUtil.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Line2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Ray2D.h"

using Math::Circle2D;
using Math::Line2D;
using Math::LineSegment2D;
using Math::Point2D;
using Math::Ray2D;
using Math::Vector2D;

// A default circle is centred on the origin with radius 1, and assigning it through a reference to
// itself must keep that radius.
TEST(Circle2D, DefaultsAndCopy) {
    Circle2D c;
    EXPECT_EQ(c.center, Point2D(0, 0));
    EXPECT_EQ(c.radius, 1.0f);
    Circle2D& self = c;
    c = self;
    EXPECT_EQ(c.radius, 1.0f);
}

// Which circle is `self` decides the code: the big circle holding the small one gives
// CONTAINS_OTHER, and the same pair reversed gives INSIDE. Equal circles give OVERLAPPING and
// write no points.
TEST(Circle2D, ClassifyToCircle) {
    struct Case {
        Circle2D self;
        Circle2D other;
        Math::Classification code;
        Point2D first;
        Point2D second;
    };
    // The two unit circles centred at (0,0) and (1,0) cross at x = 0.5, where y = ±sqrt(1 - 0.25)
    // ≈ ±0.8660254.
    const float h = 0.8660254f;
    // Touching outside: the centre distance is 3 = 1 + 2, so the one point is (1,0) on self's rim.
    // Touching inside: the distance is 1 = 2 - 1, so the point is (2,0).
    const Case cases[] = {
        {{{0, 0}, 2}, {{1, 0}, 0.5f}, Math::CONTAINS_OTHER, Untouched(), Untouched()},
        {{{1, 0}, 0.5f}, {{0, 0}, 2}, Math::INSIDE, Untouched(), Untouched()},
        {{{0, 0}, 1}, {{0, 0}, 1}, Math::OVERLAPPING, Untouched(), Untouched()},
        {{{0, 0}, 1}, {{3, 0}, 2}, Math::TOUCHING_OUTSIDE, {1, 0}, Untouched()},
        {{{0, 0}, 2}, {{1, 0}, 1}, Math::TOUCHING_INSIDE, {2, 0}, Untouched()},
        {{{0, 0}, 1}, {{1, 0}, 1}, Math::TWO_POINTS, {0.5f, h}, {0.5f, -h}},
        // The first point lies left of the way from this centre to the other.
        {{{1, 0}, 1}, {{0, 0}, 1}, Math::TWO_POINTS, {0.5f, -h}, {0.5f, h}},
        {{{0, 0}, 1}, {{5, 0}, 1}, Math::OUTSIDE, Untouched(), Untouched()},
    };
    for (const Case& c : cases) {
        // The table has no case names, so the trace prints both circles to tell which row failed.
        SCOPED_TRACE(::testing::Message() << "(" << c.self.center.x << "," << c.self.center.y << ") r "
                                          << c.self.radius << " vs (" << c.other.center.x << ","
                                          << c.other.center.y << ") r " << c.other.radius);
        Point2D first = Untouched();
        Point2D second = Untouched();
        EXPECT_EQ(c.self.ClassifyToCircle(c.other, first, second), c.code);
        EXPECT_TRUE(PointNear(first, c.first));
        EXPECT_TRUE(PointNear(second, c.second));
    }
}

TEST(Circle2D, NearlyTouchingCirclesGiveFinitePoints) {
    // Circles that touch from outside up to rounding: the float distance
    // misses the radius sum, and r0^2 - a^2 comes out slightly negative.
    const Circle2D a(Point2D(3.83f, -1.14f), 7.78f);
    const Circle2D b(Point2D(-2.78899908f, 14.4533463f), 9.16f);
    Point2D first = Untouched();
    Point2D second = Untouched();
    // The pair must still count as TWO_POINTS. Both points must have finite coordinates, agree
    // within 1e-3 and lie on a's rim, so the slightly negative value may not turn into NaN.
    ASSERT_EQ(a.ClassifyToCircle(b, first, second), Math::TWO_POINTS);
    EXPECT_TRUE(std::isfinite(first.x) && std::isfinite(first.y));
    EXPECT_TRUE(std::isfinite(second.x) && std::isfinite(second.y));
    EXPECT_TRUE(PointNear(first, second, 1e-3f));
    EXPECT_NEAR(first.Distance(a.center), a.radius, 1e-3f);
}

// Only the part of the line ahead of the ray's origin counts. From (0,0) inside the circle the ray
// gets only the exit point (1,0). From (2,0) or (5,1) the circle lies behind it. A zero direction
// is reported as NOT_INTERSECTING.
TEST(Ray2D, ClassifyToCircle) {
    const Circle2D unit;
    struct Case {
        Ray2D ray;
        Math::Classification code;
        Point2D first;
        Point2D second;
    };
    const Case cases[] = {
        {{{-5, 0}, {1, 0}}, Math::TWO_POINTS, {-1, 0}, {1, 0}},
        {{{0, 0}, {1, 0}}, Math::ONE_POINT, {1, 0}, Untouched()},
        {{{2, 0}, {1, 0}}, Math::NOT_INTERSECTING, Untouched(), Untouched()},
        {{{-5, 1}, {1, 0}}, Math::ONE_POINT, {0, 1}, Untouched()},  // grazing
        {{{5, 1}, {1, 0}}, Math::NOT_INTERSECTING, Untouched(), Untouched()},
        {{{-5, 3}, {1, 0}}, Math::NOT_INTERSECTING, Untouched(), Untouched()},
        {{{0, 0}, {0, 0}}, Math::NOT_INTERSECTING, Untouched(), Untouched()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.ray.origin.x << "," << c.ray.origin.y << ") along ("
                                          << c.ray.direction.x << "," << c.ray.direction.y << ")");
        Point2D first = Untouched();
        Point2D second = Untouched();
        EXPECT_EQ(c.ray.ClassifyToCircle(unit, first, second), c.code);
        EXPECT_TRUE(PointNear(first, c.first));
        EXPECT_TRUE(PointNear(second, c.second));
    }
}

TEST(Ray2D, ClassifyToRay) {
    struct Case {
        const char* name;
        Ray2D self;
        Ray2D other;
        Math::Classification code;
        Point2D point;
        LineSegment2D segment;
        Ray2D ray;
    };
    // These sentinels let each check see whether ClassifyToRay wrote the segment or the ray. A
    // direction of (-999,-999) is just a value that no expected result uses.
    const LineSegment2D noSegment(Untouched(), Untouched());
    const Ray2D noRay(Untouched(), Vector2D(-999, -999));
    // When the rays point the same way, the overlap starts at the origin further along, (5,0),
    // whichever ray is self. Rays facing each other share the segment between their origins. Rays
    // that point away from each other are COLLINEAR_APART, unless their origins meet, which gives
    // that single point.
    const Case cases[] = {
        {"crossing", {{0, 0}, {1, 0}}, {{5, -5}, {0, 1}}, Math::INTERSECTING, {5, 0}, noSegment, noRay},
        {"crossing behind", {{0, 0}, {1, 0}}, {{-5, -5}, {0, 1}}, Math::NOT_INTERSECTING, Untouched(),
         noSegment, noRay},
        {"parallel", {{0, 0}, {1, 0}}, {{0, 1}, {1, 0}}, Math::PARALLEL, Untouched(), noSegment, noRay},
        {"same way, other ahead", {{0, 0}, {1, 0}}, {{5, 0}, {1, 0}}, Math::OVERLAP_RAY, Untouched(),
         noSegment, {{5, 0}, {1, 0}}},
        {"same way, this ahead", {{5, 0}, {1, 0}}, {{0, 0}, {1, 0}}, Math::OVERLAP_RAY, Untouched(),
         noSegment, {{5, 0}, {1, 0}}},
        {"same way, long directions", {{0, 0}, {2, 0}}, {{5, 0}, {2, 0}}, Math::OVERLAP_SEGMENT, Untouched(),
         {{0, 0}, {5, 0}}, noRay},
        {"facing each other", {{0, 0}, {1, 0}}, {{5, 0}, {-1, 0}}, Math::OVERLAP_SEGMENT, Untouched(),
         {{0, 0}, {5, 0}}, noRay},
        {"back to back", {{0, 0}, {-1, 0}}, {{5, 0}, {1, 0}}, Math::COLLINEAR_APART, Untouched(), noSegment,
         noRay},
        {"back to back, shared origin", {{0, 0}, {-1, 0}}, {{0, 0}, {1, 0}}, Math::INTERSECTING, {0, 0},
         noSegment, noRay},
        {"vertical facing", {{0, 0}, {0, 1}}, {{0, 5}, {0, -1}}, Math::OVERLAP_SEGMENT, Untouched(),
         {{0, 0}, {0, 5}}, noRay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched();
        LineSegment2D segment = noSegment;
        Ray2D ray = noRay;
        EXPECT_EQ(c.self.ClassifyToRay(c.other, point, segment, ray), c.code);
        EXPECT_TRUE(PointNear(point, c.point));
        EXPECT_TRUE(PointNear(segment.A, c.segment.A));
        EXPECT_TRUE(PointNear(segment.B, c.segment.B));
        EXPECT_TRUE(PointNear(ray.origin, c.ray.origin));
        // PointNear takes points, so both directions are converted to Point2D to compare their
        // components.
        EXPECT_TRUE(PointNear(Point2D(ray.direction), Point2D(c.ray.direction)));
    }
}

// A Line2D is unbounded, so a line through (5,0) still crosses both ±1 on the x-axis. A line at
// height 1 is TANGENT and writes only the first point.
TEST(Line2D, ClassifyToCircle) {
    const Circle2D unit;
    struct Case {
        Line2D line;
        Math::Classification code;
        Point2D first;
        Point2D second;
    };
    const Case cases[] = {
        {{{-5, 0}, {1, 0}}, Math::INTERSECTING, {-1, 0}, {1, 0}},
        {{{5, 0}, {1, 0}}, Math::INTERSECTING, {-1, 0}, {1, 0}},  // no range check
        {{{-5, 1}, {1, 0}}, Math::TANGENT, {0, 1}, Untouched()},
        {{{-5, 2}, {1, 0}}, Math::NOT_INTERSECTING, Untouched(), Untouched()},
    };
    for (const Case& c : cases) {
        Point2D first = Untouched();
        Point2D second = Untouched();
        EXPECT_EQ(c.line.ClassifyToCircle(unit, first, second), c.code) << c.line.point.x << "," << c.line.point.y;
        EXPECT_TRUE(PointNear(first, c.first));
        EXPECT_TRUE(PointNear(second, c.second));
    }
}

// The same origin and direction are tried first as a line and then as a ray against the x-axis.
// The results differ only when the ray points away from the axis. Slanted case: (0,2) + t(1,-1)
// reaches y = 0 at t = 2, which is (2,0).
TEST(Line2D, ClassifyToLineAndRay) {
    const Line2D xAxis(Point2D(0, 0), Vector2D(1, 0));
    struct Case {
        const char* name;
        Point2D origin;
        Vector2D direction;
        Math::Classification lineCode;
        Point2D linePoint;
        Math::Classification rayCode;
        Point2D rayPoint;
    };
    const Case cases[] = {
        {"crossing upwards", {3, -2}, {0, 1}, Math::INTERSECTING, {3, 0}, Math::INTERSECTING, {3, 0}},
        {"pointing away", {3, -2}, {0, -1}, Math::INTERSECTING, {3, 0}, Math::NOT_INTERSECTING, Untouched()},
        {"slanted", {0, 2}, {1, -1}, Math::INTERSECTING, {2, 0}, Math::INTERSECTING, {2, 0}},
        {"parallel", {0, 1}, {2, 0}, Math::PARALLEL, Untouched(), Math::PARALLEL, Untouched()},
        {"same line", {7, 0}, {-1, 0}, Math::OVERLAPPING, Untouched(), Math::OVERLAPPING, Untouched()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point2D point = Untouched();
        // The line is built as the argument and xAxis classifies against it. The same line gives
        // OVERLAPPING, with no point written, even with the direction reversed.
        EXPECT_EQ(xAxis.ClassifyToLine(Line2D(c.origin, c.direction), point), c.lineCode);
        EXPECT_TRUE(PointNear(point, c.linePoint));
        point = Untouched();
        EXPECT_EQ(xAxis.ClassifyToRay(Ray2D(c.origin, c.direction), point), c.rayCode);
        EXPECT_TRUE(PointNear(point, c.rayPoint));
    }
}

TEST(RayAndLine, TangentDirectionAndAngle) {
    const Circle2D unit;
    Point2D touch = Untouched();
    // At height 1 the eastward ray grazes the unit circle at its top, (0,1).
    EXPECT_TRUE(Ray2D(Point2D(-5, 1), Vector2D(1, 0)).Tangent(unit, touch));
    EXPECT_TRUE(PointNear(touch, Point2D(0, 1)));
    touch = Untouched();
    EXPECT_FALSE(Ray2D(Point2D(5, 1), Vector2D(1, 0)).Tangent(unit, touch));  // behind the origin
    // A line has no behind, so the same start that fails as a ray still touches at (0,1).
    EXPECT_TRUE(Line2D(Point2D(5, 1), Vector2D(1, 0)).Tangent(unit, touch));
    EXPECT_TRUE(PointNear(touch, Point2D(0, 1)));
    touch = Untouched();
    // A line through the centre is not a tangent, and the failed call must leave touch as it was.
    EXPECT_FALSE(Line2D(Point2D(5, 0), Vector2D(1, 0)).Tangent(unit, touch));
    EXPECT_EQ(touch, Untouched());

    const Ray2D east(Point2D(0, 0), Vector2D(1, 0));
    // Perpendicular ignores length, since (0,3) counts. Parallel also accepts the opposite
    // direction (-2,0).
    EXPECT_TRUE(east.Perpendicular(Ray2D(Point2D(4, 4), Vector2D(0, 3))));
    EXPECT_FALSE(east.Perpendicular(Ray2D(Point2D(4, 4), Vector2D(1, 3))));
    EXPECT_TRUE(east.Parallel(Ray2D(Point2D(4, 4), Vector2D(-2, 0))));
    EXPECT_FALSE(east.Parallel(Ray2D(Point2D(4, 4), Vector2D(1, 1))));
    const Line2D horizontal(Point2D(0, 0), Vector2D(1, 0));
    EXPECT_TRUE(horizontal.Perpendicular(Line2D(Point2D(1, 1), Vector2D(0, -1))));
    EXPECT_TRUE(horizontal.Parallel(Line2D(Point2D(1, 1), Vector2D(5, 0))));

    struct Case {
        Vector2D other;
        float degrees;
    };
    // The angles are unsigned and in degrees, and length does not matter: (3,0) gives 0, (-1,0)
    // gives 180 and (1,1) gives 45. The ray and line overloads must agree.
    const Case angles[] = {{{0, 2}, 90.0f}, {{-1, 0}, 180.0f}, {{3, 0}, 0.0f}, {{1, 1}, 45.0f}};
    for (const Case& c : angles) {
        EXPECT_FLOAT_EQ(east.AngleBetween(Ray2D(Point2D(), c.other)), c.degrees);
        EXPECT_FLOAT_EQ(east.AngleBetween(Line2D(Point2D(), c.other)), c.degrees);
        EXPECT_FLOAT_EQ(horizontal.AngleBetween(Line2D(Point2D(), c.other)), c.degrees);
    }
    EXPECT_EQ(east.AngleBetween(Ray2D(Point2D(), Vector2D(0, 0))), 0.0f);  // no direction: 0, not NaN
}
