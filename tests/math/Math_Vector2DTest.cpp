/*
 * Unit tests for the Math 2D types that pin down exact float behaviour: signed zeros, inclusive
 * tolerances, the normalization threshold, snapping of tiny trig results and the point/vector type
 * algebra. Most tests run a table of cases through one call and use SCOPED_TRACE or streamed
 * messages so that a failure names its input. EXPECT_EQ is used where results must be bit-exact,
 * and EXPECT_FLOAT_EQ or EXPECT_NEAR where rounding is allowed. The Color test checks per-channel
 * arithmetic and conversion from bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "math/Math_Circle2D.h"
#include "math/Math_Color.h"
#include "math/Math_Line2D.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

using Math::Point2D;
using Math::Vector2D;

namespace {

// EXPECT_EQ treats 0.0f and -0.0f as equal, so the signbit checks are what tell the two zeros
// apart.
void ExpectBitEqual(const Vector2D& actual, float x, float y) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(std::signbit(actual.x), std::signbit(x));
    EXPECT_EQ(std::signbit(actual.y), std::signbit(y));
}

} // namespace

// The cases show that in-place Normalize leaves vectors shorter than somewhere between 0.0004 and
// 0.0005 unchanged, while Normalized scales even 0.0003 to unit length. Both leave the zero vector
// as zero.
TEST(Vector2D, NormalizeHasToleranceNormalizedHasNone) {
    struct Case {
        Vector2D input;
        Vector2D inPlace;
        Vector2D copy;
    };
    const Case cases[] = {
        {{0.0003f, 0.0f}, {0.0003f, 0.0f}, {1.0f, 0.0f}},
        {{0.0005f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, -0.0004f}, {0.0f, -0.0004f}, {0.0f, -1.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}},
        {{3.0f, 4.0f}, {0.6f, 0.8f}, {0.6f, 0.8f}},
        {{-30.0f, 0.0f}, {-1.0f, 0.0f}, {-1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.input.x << ", " << c.input.y << ")");
        Vector2D v = c.input;
        v.Normalize();
        EXPECT_FLOAT_EQ(v.x, c.inPlace.x);
        EXPECT_FLOAT_EQ(v.y, c.inPlace.y);
        const Vector2D n = Math::Normalized(c.input);
        EXPECT_FLOAT_EQ(n.x, c.copy.x);
        EXPECT_FLOAT_EQ(n.y, c.copy.y);
    }
}

// Float cos(90°) is not exactly zero, so exact components such as (0, 1) only appear if tiny
// results are snapped. Bit equality also fixes their sign: 180° must give +0 for y, and 270° must
// give +0 for x.
TEST(Vector2D, AngleToVectorSnapsTinyComponentsToZero) {
    struct Case {
        float degrees;
        float x;
        float y;
    };
    const Case exact[] = {
        {0.0f, 1.0f, 0.0f},   {90.0f, 0.0f, 1.0f},   {-90.0f, 0.0f, -1.0f},
        {180.0f, -1.0f, 0.0f}, {270.0f, 0.0f, -1.0f}, {360.0f, 1.0f, 0.0f},
    };
    for (const Case& c : exact) {
        SCOPED_TRACE(c.degrees);
        ExpectBitEqual(Math::AngleToVector(c.degrees), c.x, c.y);
    }
    // Off-axis angles are not snapped, and 45° must give the exact nearest float to √2/2 on both
    // axes.
    const Vector2D diagonal = Math::AngleToVector(45.0f);
    EXPECT_EQ(diagonal.x, 0.70710677f);
    EXPECT_EQ(diagonal.y, 0.70710677f);
}

TEST(Vector2D, VectorToAngle) {
    struct Case {
        Vector2D v;
        float degrees;
    };
    // The cases imply results in [0, 360): (0, -1) maps to 270, not -90, and the zero vector maps
    // to 90.
    const Case cases[] = {
        {{1.0f, 0.0f}, 0.0f},
        {{0.0f, 1.0f}, 90.0f},
        {{-1.0f, 0.0f}, 180.0f},
        {{0.0f, -1.0f}, 270.0f},
        {{1.0f, -0.0f}, 0.0f},  // negative zero is not below zero
        {{0.0f, 0.0f}, 90.0f},
        // Slightly longer than unit: acos would have no value without clamping.
        {{1.0000001f, 0.0f}, 0.0f},
        {{-1.0000001f, 0.0f}, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.v.x << ", " << c.v.y << ")");
        EXPECT_FLOAT_EQ(Math::VectorToAngle(c.v), c.degrees);
    }
    // A round trip through the third quadrant checks that angles above 180 come back, allowing
    // 1e-3 degrees for trig rounding.
    EXPECT_NEAR(Math::VectorToAngle(Math::AngleToVector(225.0f)), 225.0f, 1e-3f);
}

TEST(Vector2D, IsNearIsInclusiveAtBothEnds) {
    struct Case {
        float value, target, tolerance;
        bool expected;
    };
    // With tolerance 1 around target 1, both 0 and 2 count as near, and a zero tolerance accepts
    // only exact equality.
    const Case cases[] = {
        {2.0f, 1.0f, 1.0f, true},   {0.0f, 1.0f, 1.0f, true},  {2.0001f, 1.0f, 1.0f, false},
        {-0.0001f, 1.0f, 1.0f, false}, {1.0f, 1.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Math::IsNear(c.value, c.target, c.tolerance), c.expected)
            << c.value << " near " << c.target << " +- " << c.tolerance;
    }
}

TEST(Vector2D, MaxReturnsSecondWhenEqual) {
    EXPECT_EQ(Math::Max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Math::Max(3.0f, 2.0f), 3.0f);
    // Signed zeros compare equal, so the sign of the result shows which argument came back: the
    // second one in both orders.
    EXPECT_TRUE(std::signbit(Math::Max(0.0f, -0.0f)));
    EXPECT_FALSE(std::signbit(Math::Max(-0.0f, 0.0f)));
}

TEST(Vector2D, EqualityIsExact) {
    const float one = 1.0f;
    const float next = std::nextafter(one, 2.0f);
    EXPECT_TRUE(Vector2D(one, 0.0f) != Vector2D(next, 0.0f));
    EXPECT_FALSE(Vector2D(one, 0.0f) == Vector2D(next, 0.0f));
    // Exact float comparison still treats -0.0f as equal to 0.0f, while one ULP of difference
    // makes vectors unequal.
    EXPECT_TRUE(Vector2D(0.0f, 2.0f) == Vector2D(-0.0f, 2.0f));
    EXPECT_TRUE(Point2D(1.0f, 2.0f) != Point2D(1.0f, next));
}

TEST(Vector2D, Arithmetic) {
    Vector2D v(1.0f, 2.0f);
    const Vector2D w(3.0f, -1.0f);
    EXPECT_EQ(v + w, Vector2D(4.0f, 1.0f));
    EXPECT_EQ(v - w, Vector2D(-2.0f, 3.0f));
    EXPECT_EQ(-v, Vector2D(-1.0f, -2.0f));
    EXPECT_EQ(v * 2.0f, Vector2D(2.0f, 4.0f));
    EXPECT_EQ(2.0f * v, Vector2D(2.0f, 4.0f));
    EXPECT_EQ(w / 2.0f, Vector2D(1.5f, -0.5f));
    // Compound assignment must return a reference to the same object so that it can be chained.
    EXPECT_EQ(&(v += w), &v);
    EXPECT_EQ(v, Vector2D(4.0f, 1.0f));
    EXPECT_EQ(&(v -= w), &v);
    EXPECT_EQ(v, Vector2D(1.0f, 2.0f));
    // With v = (1, 2) and w = (3, -1), the dot product is 3 - 2 = 1.
    EXPECT_FLOAT_EQ(Math::Dot(v, w), 1.0f);
    EXPECT_FLOAT_EQ(v.Dot(w), 1.0f);
    EXPECT_FLOAT_EQ(Vector2D(3.0f, 4.0f).Length(), 5.0f);
}

TEST(Vector2D, RotateKeepsTheLength) {
    struct Case {
        Vector2D v;
        float degrees;
        Vector2D expected;
    };
    // Positive degrees turn counterclockwise: (1, 0) by 90 gives (0, 1), and (2, 2) by 45 gives
    // (0, 2√2), keeping length 2√2.
    const Case cases[] = {
        {{1, 0}, 90.0f, {0, 1}},    {{3, 4}, 180.0f, {-3, -4}}, {{0, 2}, -90.0f, {2, 0}},
        {{2, 2}, 45.0f, {0, 2.8284271f}}, {{0, 0}, 30.0f, {0, 0}}, {{-5, 0}, 0.0f, {-5, 0}},
    };
    for (const Case& c : cases) {
        const Vector2D r = Math::Rotate(c.v, c.degrees);
        EXPECT_NEAR(r.x, c.expected.x, 1e-5f) << c.v.x << "," << c.v.y << " by " << c.degrees;
        EXPECT_NEAR(r.y, c.expected.y, 1e-5f) << c.v.x << "," << c.v.y << " by " << c.degrees;
    }
}

TEST(Vector2D, AngleHelpers) {
    EXPECT_FLOAT_EQ(Math::RadToDeg(3.1415927f), 180.0f);
    EXPECT_FLOAT_EQ(Math::DegToRad(180.0f), 3.1415927f);
    // Arguments are taken as (y, x): y = 1 and x = -1 lie in the second quadrant, giving 3π/4.
    EXPECT_FLOAT_EQ(Math::Atan2(1.0f, -1.0f), 3.0f * 3.1415927f / 4.0f);
    EXPECT_FLOAT_EQ(Math::ArcSine(1.0f), 1.5707964f);
}

TEST(Point2D, PointMinusPointIsAVectorAndPointPlusVectorAPoint) {
    const Point2D a(5.0f, 7.0f);
    const Point2D b(1.0f, 2.0f);
    // These static_asserts pin the result types at compile time, so a point minus a point can
    // never become a point.
    static_assert(std::is_same<decltype(a - b), Vector2D>::value, "point - point");
    static_assert(std::is_same<decltype(a + Vector2D()), Point2D>::value, "point + vector");
    static_assert(std::is_same<decltype(2.0f * a), Point2D>::value, "scalar * point");
    EXPECT_EQ(a - b, Vector2D(4.0f, 5.0f));
    EXPECT_EQ(b + Vector2D(1.0f, 1.0f), Point2D(2.0f, 3.0f));
    EXPECT_EQ(2.0f * b, Point2D(2.0f, 4.0f));

    Point2D c(9.0f, 9.0f);
    Point2D& self = c;
    // Self-assignment through a reference must leave the value intact.
    c = self;
    EXPECT_EQ(c, Point2D(9.0f, 9.0f));
    // The offset is (4, 5), so the distance is √(16 + 25) = √41.
    EXPECT_FLOAT_EQ(a.Distance(b), std::sqrt(41.0f));
}

TEST(Point2D, ClassifyToCircleUsesExactFloatDistance) {
    // A 3-4-5 offset from the centre (1, 1) gives a distance of exactly 5 in float, so (4, 5) and
    // (1, -4) lie on the circle and classify as INTERSECTING.
    const Math::Circle2D circle(Point2D(1.0f, 1.0f), 5.0f);
    struct Case {
        Point2D p;
        Math::Classification expected;
    };
    const Case cases[] = {
        {{4.0f, 5.0f}, Math::INTERSECTING},
        {{1.0f, -4.0f}, Math::INTERSECTING},
        {{4.0f, 5.001f}, Math::OUTSIDE},
        {{1.0f, 1.0f}, Math::INSIDE},
        {{4.0f, 4.999f}, Math::INSIDE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.ClassifyToCircle(circle), c.expected) << c.p.x << ", " << c.p.y;
    }
}

TEST(Point2D, DistanceToLineWritesTheFoot) {
    const Point2D p(3.0f, 4.0f);
    Point2D foot(-1.0f, -1.0f);
    // The direction (2, 0) is not unit length, yet the foot is still the projection (3, 0), at
    // distance 4 from (3, 4).
    EXPECT_FLOAT_EQ(p.DistanceToLine(Point2D(0.0f, 0.0f), Vector2D(2.0f, 0.0f), foot), 4.0f);
    EXPECT_EQ(foot, Point2D(3.0f, 0.0f));

    foot = Point2D(-1.0f, -1.0f);
    // Projecting (3, 4) onto the diagonal gives the foot (3.5, 3.5), and the offset (-0.5, 0.5)
    // has length √0.5.
    EXPECT_FLOAT_EQ(p.DistanceToLine(Math::Line2D(Point2D(0.0f, 0.0f), Vector2D(1.0f, 1.0f)), foot),
                    std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(foot.x, 3.5f);
    EXPECT_FLOAT_EQ(foot.y, 3.5f);
}

TEST(Point2D, DistanceToLineWithZeroDirection) {
    const Point2D p(3.0f, 4.0f);
    // The line form leaves the caller's foot and measures to it.
    Point2D foot(0.0f, 4.0f);
    // The distance from (3, 4) to the kept foot (0, 4) is 3.
    EXPECT_FLOAT_EQ(p.DistanceToLine(Math::Line2D(Point2D(9.0f, 9.0f), Vector2D()), foot), 3.0f);
    EXPECT_EQ(foot, Point2D(0.0f, 4.0f));
    // The point-and-direction form measures to the given point instead of dividing by zero.
    EXPECT_FLOAT_EQ(p.DistanceToLine(Point2D(0.0f, 0.0f), Vector2D(), foot), 5.0f);
    EXPECT_EQ(foot, Point2D(0.0f, 0.0f));
}

TEST(Color, ConstructionAndChannelArithmetic) {
    const Math::Color c(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(c.r, 0.25f);
    EXPECT_EQ(c.g, 0.5f);
    EXPECT_EQ(c.b, 0.75f);
    EXPECT_EQ(c.a, 1.0f);
    // Channels are not clamped: sums and products above 1 are kept, alpha included.
    EXPECT_EQ(c + c, Math::Color(0.5f, 1.0f, 1.5f, 2.0f));
    EXPECT_EQ(c - c, Math::Color(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(c * 2.0f, Math::Color(0.5f, 1.0f, 1.5f, 2.0f));
    // FromBytes divides each byte by 255, so 255 maps to exactly 1.
    const Math::Color bytes = Math::Color::FromBytes(172, 168, 153, 255);
    EXPECT_FLOAT_EQ(bytes.r, 172.0f / 255.0f);
    EXPECT_FLOAT_EQ(bytes.b, 153.0f / 255.0f);
    EXPECT_EQ(bytes.a, 1.0f);
}
