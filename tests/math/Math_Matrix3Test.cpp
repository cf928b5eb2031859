/*
 * Tests of the 3x3 matrix used for 2D transforms: rotation in degrees, translation, the order of
 * products, how points and vectors differ, the guarded inverse and scalar products. Translation(1,
 * 2) puts its x in m[2], and a vector product reads m[6] and m[7], as the element tests show.
 */
#include <gtest/gtest.h>

#include "Math_TestUtil.h"
#include "math/Math_Matrix3.h"

using Math::Matrix3;
using Math::Point2D;
using Math::Vector2D;

TEST(Matrix3, RotationAndTranslationOrder) {
    const Point2D turned = Matrix3::Rotation(90.0f) * Point2D(1, 0);
    // The exact float result, not snapped to 0.
    EXPECT_EQ(turned.x, -4.371139e-08f);
    EXPECT_EQ(turned.y, 1.0f);

    // The right operand applies first: (1, 0) turns to (0, 1), then moves to (3, 5); the vector
    // skips the translation and stays (0, 1).
    const Matrix3 m = Matrix3::Translation(3, 4) * Matrix3::Rotation(90.0f);
    EXPECT_TRUE(PointNear(m * Point2D(1, 0), Point2D(3, 5)));
    const Vector2D v = m * Vector2D(1, 0);
    EXPECT_TRUE(PointNear(Point2D(v), Point2D(0, 1)));
    EXPECT_EQ(Matrix3::Translation(Vector2D(3, 4)), Matrix3::Translation(3, 4));
}

TEST(Matrix3, VectorsPickUpTheBottomRowNotTheTranslation) {
    Matrix3 m = Matrix3::Translation(10, 20);
    EXPECT_EQ(m * Vector2D(1, 2), Vector2D(1, 2));
    // The vector product adds m[6] and m[7] to x and y: (1 + 5, 2 + 6) = (6, 8).
    m.m[6] = 5;
    m.m[7] = 6;
    EXPECT_EQ(m * Vector2D(1, 2), Vector2D(6, 8));
}

TEST(Matrix3, Inverse) {
    // Seeded with a rotation so the check shows that Inverse overwrites every element.
    Matrix3 inv = Matrix3::Rotation(10.0f);
    Math::Inverse(Matrix3::Translation(3, 4), inv);
    EXPECT_EQ(inv, Matrix3::Translation(-3, -4));

    const Matrix3 body = Matrix3::Translation(-2, 7) * Matrix3::Rotation(33.0f);
    Math::Inverse(body, inv);
    const Matrix3 id = inv * body;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(id.m[i], Matrix3().m[i], 1e-5f) << i;

    // Inverting into the source itself gives the same result.
    Matrix3 inPlace = body;
    Math::Inverse(inPlace, inPlace);
    EXPECT_EQ(inPlace, inv);
}

TEST(Matrix3, InverseOfNearlySingularLeavesDestination) {
    Matrix3 small;
    small.m[0] = 0.02f;
    small.m[4] = 0.02f;
    ASSERT_NEAR(small.m[0] * small.m[4], 0.0004f, 1e-9f);
    Matrix3 destination = Matrix3::Translation(1, 2);
    Math::Inverse(small, destination);
    EXPECT_EQ(destination, Matrix3::Translation(1, 2));

    small.m[0] = 0.025f;  // det 0.0005: not strictly inside the tolerance
    Math::Inverse(small, destination);
    // 1 / 0.025 = 40 and 1 / 0.02 = 50.
    EXPECT_FLOAT_EQ(destination.m[0], 40.0f);
    EXPECT_FLOAT_EQ(destination.m[4], 50.0f);
}

TEST(Matrix3, ScalarProductAndSelfAssignment) {
    Matrix3 m = Matrix3::Translation(1, 2);
    // The scalar scales every element, so the translation m[2] and the corner m[8] both go from 1
    // to 2, whichever side the scalar is on.
    EXPECT_EQ((m * 2.0f).m[2], 2.0f);
    EXPECT_EQ((2.0f * m).m[8], 2.0f);
    Matrix3& self = m;
    m = self;
    EXPECT_EQ(m, Matrix3::Translation(1, 2));
    m.SetIdentity();
    EXPECT_EQ(m, Matrix3());
}
