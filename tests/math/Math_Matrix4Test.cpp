/*
 * Tests of the 4x4 matrix: identity, product order, degree rotations about z, point and Vector4D
 * products, the batch point transform, projection elements, scale, transpose, determinant and the
 * two inverse forms. The element tests place translation in m[12] to m[14] and the bottom row in
 * m[3], m[7], m[11] and m[15]. Inverse and Invert are compared on singular and near-singular
 * input, where their guards differ.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "math/Math_Matrix4.h"
#include "math/Math_PointTransform.h"
#include "math/Math_Vector3D.h"
#include "math/Math_Vector4D.h"

using Math::Matrix4;
using Math::Vector3D;
using Math::Vector4D;

namespace {

// Affine, with bottom row (0, 0, 0, 1) and translation (7, -2, 5) in m[12] to m[14].
Matrix4 Sample() {
    Matrix4 a;
    const float values[16] = {2, 1, 0, 0, -1, 3, 2, 0, 0.5f, 0, 4, 0, 7, -2, 5, 1};
    for (int i = 0; i < 16; ++i) a.m[i] = values[i];
    return a;
}

// Each element must be within 1e-5 of the identity; every element that is off is named.
void ExpectNearIdentity(const Matrix4& a) {
    const Matrix4 id;
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(a.m[i], id.m[i], 1e-5f) << "element " << i;
    }
}

} // namespace

TEST(Matrix4, IdentityIsNeutral) {
    const Matrix4 m = Sample();
    EXPECT_EQ(Matrix4::Identity() * m, m);
    EXPECT_EQ(m * Matrix4::Identity(), m);
    Matrix4 reset = m;
    reset.SetIdentity();
    EXPECT_EQ(reset, Matrix4());
}

TEST(Matrix4, ProductAppliesRightOperandFirst) {
    const Vector3D origin = Matrix4::Translation(1.0f, 2.0f, 3.0f) * Vector3D(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(origin, Vector3D(1.0f, 2.0f, 3.0f));

    // Rotate first, then move: (1, 0, 0) becomes (0, 1, 0), then (10, 1, 0).
    const Matrix4 rotateThenMove = Matrix4::Translation(10.0f, 0.0f, 0.0f) * Matrix4::RotationZ(90.0f);
    const Vector3D p = rotateThenMove * Vector3D(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);

    // Move first, then rotate: (11, 0, 0) becomes (0, 11, 0).
    const Matrix4 moveThenRotate = Matrix4::RotationZ(90.0f) * Matrix4::Translation(10.0f, 0.0f, 0.0f);
    const Vector3D q = moveThenRotate * Vector3D(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(q.x, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(q.y, 11.0f);
}

TEST(Matrix4, RotationZIsNotSnapped) {
    const Vector3D p = Matrix4::RotationZ(90.0f) * Vector3D(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(p.x, -4.371139e-08f);
    EXPECT_EQ(p.y, 1.0f);
    EXPECT_EQ(p.z, 0.0f);
    Matrix4 filled = Sample();
    // MakeRotationZ overwrites every element of an already filled matrix.
    Matrix4::MakeRotationZ(filled, 90.0f);
    EXPECT_EQ(filled, Matrix4::RotationZ(90.0f));
}

TEST(Matrix4, PointTransformIgnoresBottomRowButVector4DUsesIt) {
    Matrix4 m = Matrix4::Translation(1.0f, 2.0f, 3.0f);
    m.m[3] = 5.0f;
    m.m[15] = 9.0f;
    // The Vector3D product ignores the bottom row and does not divide by w. The Vector4D product
    // gives w = 5 * x + 9 * w: 14 for the point and 5 for the direction.
    EXPECT_EQ(m * Vector3D(1.0f, 0.0f, 0.0f), Vector3D(2.0f, 2.0f, 3.0f));
    EXPECT_EQ(m * Vector4D(1.0f, 0.0f, 0.0f, 1.0f), Vector4D(2.0f, 2.0f, 3.0f, 14.0f));
    EXPECT_EQ(m * Vector4D(1.0f, 0.0f, 0.0f, 0.0f), Vector4D(1.0f, 0.0f, 0.0f, 5.0f));
}

// The batch form gives bit for bit what the single product gives, also in
// place, for a matrix whose bottom row is not (0, 0, 0, 1).
TEST(Matrix4, TransformPointsMatchesTheSingleProduct) {
    Matrix4 m = Sample() * Matrix4::RotationZ(33.0f);
    m.m[3] = 5.0f;
    m.m[15] = 9.0f;
    // Large, signed-zero and tiny inputs; memcmp below compares raw bytes, so even the sign of a
    // zero must match.
    const Vector3D points[5] = {{0.1f, -0.7f, 3.0f}, {-1e6f, 2.5f, 0.0f}, {-0.0f, 0.0f, -0.0f}, {1e-30f, 7.0f, -2.0f},
                                {123.456f, -9.875f, 0.333f}};
    Vector3D out[5];
    Math::TransformPoints(m, points, out, 5);
    Vector3D inPlace[5];
    // A copy so that source and destination can be the same array.
    std::memcpy(inPlace, points, sizeof(points));
    Math::TransformPoints(m, inPlace, inPlace, 5);
    for (int i = 0; i < 5; ++i) {
        const Vector3D single = m * points[i];
        EXPECT_EQ(std::memcmp(&out[i], &single, sizeof(Vector3D)), 0) << "point " << i;
        EXPECT_EQ(std::memcmp(&inPlace[i], &single, sizeof(Vector3D)), 0) << "point " << i;
    }
}

TEST(Matrix4, Projections) {
    // Fov 90, near 1 and far 100 give m[0] = m[5] = 1, m[10] = -101 / 99, m[14] = -200 / 99 and
    // m[11] = -1; aspect 2 halves m[0] to 0.5.
    const Matrix4 p = Matrix4::Perspective(90.0f, 1.0f, 1.0f, 100.0f);
    struct Case {
        int index;
        float value;
    } const perspective[] = {{0, 1.0f},          {5, 1.0f},  {10, -1.020202f}, {14, -2.020202f},
                              {11, -1.0f},        {15, 0.0f}, {1, 0.0f},        {12, 0.0f}};
    for (const Case& c : perspective) {
        EXPECT_FLOAT_EQ(p.m[c.index], c.value) << "perspective m[" << c.index << "]";
    }
    EXPECT_FLOAT_EQ(Matrix4::Perspective(90.0f, 2.0f, 1.0f, 100.0f).m[0], 0.5f);

    // Width 1024 gives m[0] = 2 / 1024 and height 768 gives m[5] = 2 / 768; m[12] and m[13] are -1
    // because each range starts at 0.
    const Matrix4 o = Matrix4::Orthographic(0.0f, 1024.0f, 0.0f, 768.0f);
    const Case ortho[] = {{0, 0.001953125f}, {12, -1.0f}, {5, 0.0026041667f},
                          {13, -1.0f},       {10, -1.0f}, {15, 1.0f},
                          {14, 0.0f},        {11, 0.0f}};
    for (const Case& c : ortho) {
        EXPECT_FLOAT_EQ(o.m[c.index], c.value) << "orthographic m[" << c.index << "]";
    }
}

TEST(Matrix4, ScaleTransposeDeterminant) {
    const Matrix4 s = Matrix4::Scale(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(s * Vector3D(1.0f, 1.0f, 1.0f), Vector3D(2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(s.Determinant(), 24.0f);

    const Matrix4 m = Sample();
    Matrix4 t = m;
    t.Transpose();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(t.m[c * 4 + r], m.m[r * 4 + c]);
    EXPECT_FLOAT_EQ(t.Determinant(), m.Determinant());
    // Affine, so the upper-left 3x3 decides: 2*12 + 1*4 + 0.5*2.
    EXPECT_FLOAT_EQ(m.Determinant(), 29.0f);
    // The scalar product scales every element: m[4] is -1 in Sample.
    EXPECT_FLOAT_EQ((m * 2.0f).m[4], -2.0f);
}

TEST(Matrix4, InverseUndoesTheMatrix) {
    const Matrix4 m = Sample();
    ExpectNearIdentity(m * Math::Inverse(m));
    Matrix4 inverted = m;
    inverted.Invert();
    ExpectNearIdentity(inverted * m);
    const Matrix4 affine = Matrix4::Translation(3.0f, -4.0f, 5.0f) * Matrix4::RotationZ(30.0f);
    ExpectNearIdentity(Math::Inverse(affine) * affine);
}

// Both forms leave an exactly singular matrix unchanged. For a determinant of 0.0001, Inverse
// still returns its input while Invert inverts, so Inverse's cut-off is the larger one.
TEST(Matrix4, InvertAndInverseGuardDifferently) {
    Matrix4 singular = Sample();
    for (int r = 0; r < 4; ++r) singular.m[8 + r] = singular.m[r];  // column 2 = column 0
    ASSERT_EQ(singular.Determinant(), 0.0f);
    Matrix4 kept = singular;
    kept.Invert();
    EXPECT_EQ(kept, singular);
    EXPECT_EQ(Math::Inverse(singular), singular);

    const Matrix4 small = Matrix4::Scale(0.1f, 0.1f, 0.01f);
    ASSERT_NEAR(small.Determinant(), 0.0001f, 1e-9f);
    EXPECT_EQ(Math::Inverse(small), small);
    Matrix4 inverted = small;
    inverted.Invert();
    EXPECT_FLOAT_EQ(inverted.m[0], 10.0f);
    EXPECT_FLOAT_EQ(inverted.m[5], 10.0f);
    EXPECT_FLOAT_EQ(inverted.m[10], 100.0f);
    ExpectNearIdentity(inverted * small);
}
