/*
 * Tests for the 3D pieces: vector normalising and cross products, planes built from coefficients
 * and their point classification, a frustum built from a perspective projection, quaternions, the
 * sphere defaults and bounding-box union. The frustum tests take planes and corners from
 * SetProjection, classify cubes against them and move them with Transform, which builds on earlier
 * calls. Box merging uses a global scratch list that the BoxUnion fixture creates and destroys
 * around each test, and the last test expects it absent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "math/Math_BoundingBox.h"
#include "math/Math_Frustum.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Plane.h"
#include "math/Math_Quaternion.h"
#include "math/Math_Sphere.h"
#include "math/Math_Vector3D.h"

using Math::BoundingBox;
using Math::Frustum;
using Math::Matrix4;
using Math::Plane;
using Math::Quaternion;
using Math::Vector3D;

namespace {

::testing::AssertionResult Near(const Vector3D& a, const Vector3D& b, float tolerance = 1e-4f) {
    // Each component must be within the tolerance on its own; the failure message lists both
    // vectors.
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// An axis-aligned cube with corners in the box corner order.
BoundingBox Cube(const Vector3D& c, float half) {
    BoundingBox box;
    box.center = c;
    // Corners 0 to 3 have y = +half and 4 to 7 have y = -half; within each group x and z go (+,
    // +), (-, +), (-, -), (+, -).
    const float sx[8] = {1, -1, -1, 1, 1, -1, -1, 1};
    const float sy[8] = {1, 1, 1, 1, -1, -1, -1, -1};
    const float sz[8] = {1, 1, -1, -1, 1, 1, -1, -1};
    for (int i = 0; i < 8; ++i) {
        box.corners[i] = Vector3D(c.x + sx[i] * half, c.y + sy[i] * half, c.z + sz[i] * half);
    }
    return box;
}

// A 90 degree field of view, aspect 1, near 1 and far 100: the near corners lie at z = -1 with
// half-width 1, the far ones at z = -100 with half-width 100.
Frustum Standard() {
    Frustum f;
    f.SetProjection(Matrix4::Perspective(90.0f, 1.0f, 1.0f, 100.0f));
    return f;
}

} // namespace

TEST(Vector3D, NormalizeAndCross) {
    Vector3D v(0, 3, 4);
    // (0, 3, 4) has length 5, giving (0, 0.6, 0.8).
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3D(0, 0.6f, 0.8f), 1e-6f));
    Vector3D tiny(0.0001f, 0, 0);
    tiny.Normalize();  // no tolerance here: only exactly zero is left alone
    EXPECT_TRUE(Near(tiny, Vector3D(1, 0, 0), 1e-6f));
    Vector3D zero;
    zero.Normalize();
    EXPECT_EQ(zero, Vector3D());
    // The six-float Cross takes both vectors' components in turn; x cross y is +z, y cross x is
    // -z.
    EXPECT_EQ(Math::Cross(1, 0, 0, 0, 1, 0), Vector3D(0, 0, 1));
    EXPECT_EQ(Math::Cross(0, 1, 0, 1, 0, 0), Vector3D(0, 0, -1));
    EXPECT_EQ(Vector3D(1, 2, 3) - Vector3D(1, 1, 1), Vector3D(0, 1, 2));
    EXPECT_EQ(Vector3D(1, 2, 3) * 2.0f, Vector3D(2, 4, 6));
}

TEST(Plane, SetCoefficientsDerivesThePoint) {
    struct Case {
        float a, b, c, d;
        Vector3D point;
    };
    const Vector3D kept(7, 7, 7);
    // The point is solved from the first usable coefficient in the order c, b, a, where usable
    // means an absolute value of at least 0.0005; e.g. c = 2, d = -4 gives z = -d / c = 2. With
    // none usable the old point stays.
    const Case cases[] = {
        {0, 0, 2, -4, {0, 0, 2}},
        {1, 1, 2, -4, {0, 0, 2}},          // c comes first
        {0, 3, 0.0004f, 6, {0, -2, 0}},     // c within the tolerance: b is used
        {4, 0, 0, 8, {-2, 0, 0}},
        {0.0001f, 0.0002f, 0.0003f, 1, kept},
        {0, 0, 0.0005f, 1, {0, 0, -2000}},  // 0.0005 itself is usable
    };
    for (const Case& c : cases) {
        Plane plane;
        plane.point = kept;
        plane.SetCoefficients(c.a, c.b, c.c, c.d);
        EXPECT_TRUE(Near(plane.point, c.point, 1e-2f)) << c.a << " " << c.b << " " << c.c << " " << c.d;
        EXPECT_EQ(plane.normal, Vector3D(c.a, c.b, c.c));
        EXPECT_EQ(plane.d, c.d);
    }
    Plane set;
    // Set takes a point and a normal: normal (0, 2, 0) through (1, 2, 3) gives b = 2 and d = -(2 *
    // 2) = -4.
    set.Set(Vector3D(1, 2, 3), Vector3D(0, 2, 0));
    EXPECT_EQ(set.b, 2.0f);
    EXPECT_EQ(set.d, -4.0f);
}

TEST(Plane, PointClassificationWithTheNearPointRule) {
    Plane plane;
    plane.Set(Vector3D(0, 0, 0), Vector3D(0, 0, 1));
    struct Case {
        Vector3D p;
        Math::Classification code;
    };
    // Near the plane's stored point (here the origin) a point counts as on it: 0.049 away is
    // INTERSECTING, 0.051 is not. Elsewhere the side alone decides, and only an exactly zero
    // result is on the plane.
    const Case cases[] = {
        {{0.03f, 0.02f, -0.01f}, Math::INTERSECTING},  // off the plane but near its point
        {{0, 0, 0.049f}, Math::INTERSECTING},
        {{0, 0, 0.051f}, Math::IN_FRONT},
        {{1, 0, 0.01f}, Math::IN_FRONT},
        {{1, 0, -0.01f}, Math::BEHIND},
        {{10, 0, 0}, Math::INTERSECTING},  // on the plane: exactly zero dot product
        {{10, 0, 1e-6f}, Math::IN_FRONT},   // no tolerance away from the stored point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.p.ClassifyToPlane(plane), c.code) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
}

TEST(Frustum, SetProjectionBuildsPlanesAndCorners) {
    const Frustum f = Standard();
    const Vector3D corners[8] = {{1, 1, -1},       {-1, 1, -1},      {-100, 100, -100}, {100, 100, -100},
                                 {1, -1, -1},      {-1, -1, -1},     {-100, -100, -100}, {100, -100, -100}};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(Near(f.corners[i], corners[i], 1e-3f)) << "corner " << i;

    // Normals are unit and point into the volume.
    const Vector3D inside(0, 0, -50);
    for (int i = 0; i < Frustum::PLANE_COUNT; ++i) {
        const Plane& p = f.planes[i];
        EXPECT_NEAR(p.a * p.a + p.b * p.b + p.c * p.c, 1.0f, 1e-5f) << "plane " << i;
        EXPECT_EQ(inside.ClassifyToPlane(p), Math::IN_FRONT) << "plane " << i;
    }
    EXPECT_TRUE(Near(f.planes[Frustum::NEAR_PLANE].normal, Vector3D(0, 0, -1)));
    EXPECT_TRUE(Near(f.planes[Frustum::NEAR_PLANE].point, Vector3D(0, 0, -1)));
    EXPECT_TRUE(Near(f.planes[Frustum::FAR_PLANE].point, Vector3D(0, 0, -100), 1e-2f));
    EXPECT_EQ(f.projection, Matrix4::Perspective(90.0f, 1.0f, 1.0f, 100.0f));
}

TEST(Frustum, ClassifyBox) {
    const Frustum f = Standard();
    struct Case {
        const char* name;
        BoundingBox box;
        Math::Classification code;
    };
    // A cube holding the whole volume is INTERSECTING, not INSIDE. Both cubes at z = -0.97 with
    // half 0.02 lie wholly behind the near plane (z from -0.99 to -0.95); the centred one's
    // corners are about 0.03 from (0, 0, -1), the shifted one's about 0.3.
    const Case cases[] = {
        {"middle of the volume", Cube(Vector3D(0, 0, -50), 5), Math::INSIDE},
        {"behind the near plane", Cube(Vector3D(0, 0, 5), 1), Math::OUTSIDE},
        {"straddling the left plane", Cube(Vector3D(-50, 0, -50), 5), Math::INTERSECTING},
        {"beyond the right plane", Cube(Vector3D(80, 0, -50), 5), Math::OUTSIDE},
        {"beyond the far plane", Cube(Vector3D(0, 0, -150), 5), Math::OUTSIDE},
        {"around the whole volume", Cube(Vector3D(0, 0, -50), 500), Math::INTERSECTING},
        // Corners within 0.05 of the near plane's stored point (0, 0, -1) are
        // on the plane, so a box behind it that reaches there is not out.
        {"behind the near plane, far from its point", Cube(Vector3D(0.3f, 0, -0.97f), 0.02f), Math::OUTSIDE},
        {"behind the near plane, reaching its point", Cube(Vector3D(0, 0, -0.97f), 0.02f), Math::INTERSECTING},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.ClassifyBox(c.box), c.code) << c.name;
    }
}

TEST(Frustum, TransformMovesPlanesAndCornersAndAccumulates) {
    Frustum f = Standard();
    // A +10 move in z takes corner 0 from (1, 1, -1) to (1, 1, 9); the volume now spans z = 9 down
    // to -90, so a cube at -40 is inside and one at 12 is out.
    f.Transform(Matrix4::Translation(0, 0, 10));
    EXPECT_TRUE(Near(f.corners[0], Vector3D(1, 1, 9), 1e-3f));
    EXPECT_TRUE(Near(f.planes[Frustum::NEAR_PLANE].point, Vector3D(0, 0, 9), 1e-3f));
    EXPECT_EQ(f.ClassifyBox(Cube(Vector3D(0, 0, -40), 5)), Math::INSIDE);
    EXPECT_EQ(f.ClassifyBox(Cube(Vector3D(0, 0, 12), 1)), Math::OUTSIDE);

    // A second call builds on the first: corner 0 reaches z = 19.
    f.Transform(Matrix4::Translation(0, 0, 10));
    EXPECT_TRUE(Near(f.corners[0], Vector3D(1, 1, 19), 1e-3f));

    Frustum turned = Standard();
    // The right factor applies first: the volume moves to x = 100, then turns to lie along x = 0,
    // y = 100.
    turned.Transform(Matrix4::RotationZ(90.0f) * Matrix4::Translation(100, 0, 0));
    EXPECT_EQ(turned.ClassifyBox(Cube(Vector3D(0, 100, -50), 5)), Math::INSIDE);
    EXPECT_EQ(turned.ClassifyBox(Cube(Vector3D(0, 0, -50), 5)), Math::OUTSIDE);
}

TEST(Quaternion, ProductNormalizeAndAxisAngle) {
    Math::Vector3D axis(0, 0, 2);
    Quaternion q;
    // The angle is in degrees and the axis argument is normalised in place; 90 degrees gives w =
    // cos 45 and z = sin 45.
    q.FromAxisAngle(axis, 90.0f);
    EXPECT_EQ(axis, Vector3D(0, 0, 1));
    EXPECT_FLOAT_EQ(q.w, 0.70710677f);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_FLOAT_EQ(q.z, 0.70710677f);

    Quaternion id(1, 0, 0, 0);
    id *= q;
    EXPECT_EQ(id.w, q.w);
    EXPECT_EQ(id.z, q.z);

    Quaternion back = q;
    back *= Quaternion(q.w, -q.x, -q.y, -q.z);
    EXPECT_NEAR(back.w, 1.0f, 1e-6f);
    EXPECT_NEAR(back.z, 0.0f, 1e-6f);

    Quaternion ij(0, 1, 0, 0);
    ij *= Quaternion(0, 0, 1, 0);
    EXPECT_EQ(ij.z, 1.0f);
    EXPECT_EQ(ij.w, 0.0f);

    // A zero quaternion stays zero; (2, 0, 0, 0) scales to w = 1.
    Quaternion zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero.w, 0.0f);
    Quaternion two(2, 0, 0, 0);
    two.Normalize();
    EXPECT_EQ(two.w, 1.0f);

    Math::Vector3D noAxis;
    Quaternion none;
    // A zero axis stays zero and gives w = 1.
    none.FromAxisAngle(noAxis, 90.0f);
    EXPECT_EQ(noAxis, Vector3D());
    EXPECT_FLOAT_EQ(none.w, 1.0f);
}

TEST(Quaternion, ToMatrixTurnsTheOtherWay) {
    Math::Vector3D axis(0, 0, 1);
    Quaternion q;
    q.FromAxisAngle(axis, 90.0f);
    // Seeded with a translation so the check shows that ToMatrix writes every element; the result
    // turns (1, 0, 0) to (0, -1, 0), the transpose of RotationZ(90).
    Matrix4 m = Matrix4::Translation(5, 5, 5);
    q.ToMatrix(m);
    EXPECT_TRUE(Near(m * Vector3D(1, 0, 0), Vector3D(0, -1, 0), 1e-6f));
    Matrix4 expected = Matrix4::RotationZ(90.0f);
    expected.Transpose();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], expected.m[i], 1e-6f) << i;
}

TEST(Sphere, Defaults) {
    const Math::Sphere s;
    EXPECT_EQ(s.center, Vector3D());
    EXPECT_EQ(s.radius, 1.0f);
}

class BoxUnion : public ::testing::Test {
protected:
    // The scratch list is global state, so each BoxUnion test creates it and tears it down.
    void SetUp() override { Math::CreateScratchBoxes(); }
    void TearDown() override { Math::DestroyScratchBoxes(); }
};

// The list holds two default boxes whose corners are zero.
TEST_F(BoxUnion, ScratchListHoldsTwoZeroBoxes) {
    ASSERT_NE(Math::GetScratchBoxes(), nullptr);
    ASSERT_EQ(Math::GetScratchBoxes()->size(), 2u);
    EXPECT_EQ((*Math::GetScratchBoxes())[1].corners[7], Vector3D());
    Math::DestroyScratchBoxes();
    EXPECT_EQ(Math::GetScratchBoxes(), nullptr);
    Math::DestroyScratchBoxes();  // absent list: only the handle is cleared
    EXPECT_EQ(Math::GetScratchBoxes(), nullptr);
}

TEST_F(BoxUnion, MergeEnclosesBothBoxesAndGrowsByTheMargin) {
    struct Case {
        float margin;
        float grow;
    };
    const Case cases[] = {{0.0f, 0.0f}, {-1.0f, 0.0f}, {1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.margin);
        BoundingBox out;
        // Cubes of half 0.5 at x = 0 and x = 2 span -0.5 to 2.5 in x, centred at (1, 0, 0); a
        // positive margin pushes each face out by that much, while a negative one changes nothing.
        BoundingBox& result = BoundingBox::Merge(out, Cube(Vector3D(0, 0, 0), 0.5f), Cube(Vector3D(2, 0, 0), 0.5f),
                                                 c.margin);
        EXPECT_EQ(&result, &out);
        EXPECT_EQ(out.center, Vector3D(1, 0, 0));
        const float g = c.grow;
        EXPECT_EQ(out.corners[0], Vector3D(2.5f + g, 0.5f + g, 0.5f + g));
        EXPECT_EQ(out.corners[1], Vector3D(-0.5f - g, 0.5f + g, 0.5f + g));
        EXPECT_EQ(out.corners[2], Vector3D(-0.5f - g, 0.5f + g, -0.5f - g));
        EXPECT_EQ(out.corners[6], Vector3D(-0.5f - g, -0.5f - g, -0.5f - g));
        EXPECT_EQ(out.corners[7], Vector3D(2.5f + g, -0.5f - g, -0.5f - g));

        // Face normals are edge cross products pointing out of the box.
        const float dx = 3 + 2 * g, dy = 1 + 2 * g, dz = 1 + 2 * g;
        // Each normal is a product of two edge lengths, not a unit vector: with g = 0 the top
        // face's is (0, 3 * 1, 0).
        EXPECT_EQ(out.planes[0].normal, Vector3D(0, dx * dz, 0));
        EXPECT_EQ(out.planes[1].normal, Vector3D(0, -dx * dz, 0));
        EXPECT_EQ(out.planes[2].normal, Vector3D(0, 0, dx * dy));
        EXPECT_EQ(out.planes[3].normal, Vector3D(0, 0, -dx * dy));
        EXPECT_EQ(out.planes[4].normal, Vector3D(dy * dz, 0, 0));
        EXPECT_EQ(out.planes[5].normal, Vector3D(-dy * dz, 0, 0));
        EXPECT_EQ(out.planes[4].point, out.corners[4]);
        EXPECT_EQ(out.planes[5].point, out.corners[5]);
        // In front of a face means outside the box.
        EXPECT_EQ(Vector3D(10, 0, 0).ClassifyToPlane(out.planes[4]), Math::IN_FRONT);
        EXPECT_EQ(Vector3D(1, 0, 0).ClassifyToPlane(out.planes[4]), Math::BEHIND);
        // d = -(normal . point), with the top face at y = 0.5 + g.
        EXPECT_FLOAT_EQ(out.planes[0].d, -((0.5f + g) * dx * dz));
    }
}

TEST_F(BoxUnion, MergeWithItselfAndOfZeroBoxes) {
    const BoundingBox cube = Cube(Vector3D(1, 2, 3), 2);
    BoundingBox out;
    BoundingBox::Merge(out, cube, cube, 0.0f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(out.corners[i], cube.corners[i]) << i;
    EXPECT_EQ(out.center, Vector3D(1, 2, 3));
    // Edges of 4 give 4 * 4 = 16.
    EXPECT_EQ(out.planes[0].normal, Vector3D(0, 16, 0));

    BoundingBox zero;
    // Zero boxes have zero edges and so zero normals.
    BoundingBox::Merge(zero, BoundingBox(), BoundingBox(), 0.0f);
    EXPECT_EQ(zero.center, Vector3D());
    for (const Vector3D& c : zero.corners) EXPECT_EQ(c, Vector3D());
    for (const Plane& p : zero.planes) EXPECT_EQ(p.normal, Vector3D());
}

TEST_F(BoxUnion, EncloseOfAListAndOfNothing) {
    const std::vector<BoundingBox> boxes = {Cube(Vector3D(0, 0, 0), 1), Cube(Vector3D(0, 5, 0), 1),
                                            Cube(Vector3D(0, 0, -7), 1)};
    // Seeded large so the result shows that Enclose overwrites it; the list spans x -1..1, y -1..6
    // and z -8..1.
    BoundingBox out = Cube(Vector3D(9, 9, 9), 9);
    BoundingBox::Enclose(out, boxes, 0.0f);
    EXPECT_EQ(out.corners[0], Vector3D(1, 6, 1));
    EXPECT_EQ(out.corners[6], Vector3D(-1, -1, -8));

    // An empty list resets the corners to zero.
    BoundingBox::Enclose(out, std::vector<BoundingBox>(), 0.0f);
    EXPECT_EQ(out.corners[0], Vector3D());
}

TEST(BoxUnionWithoutScratch, MergeStillWorks) {
    // Holds because BoxUnion's TearDown destroys the list after each test.
    ASSERT_EQ(Math::GetScratchBoxes(), nullptr);
    BoundingBox out;
    BoundingBox::Merge(out, Cube(Vector3D(0, 0, 0), 0.5f), Cube(Vector3D(2, 0, 0), 0.5f), 0.0f);
    EXPECT_EQ(out.center, Vector3D(1, 0, 0));
    EXPECT_EQ(out.corners[0], Vector3D(2.5f, 0.5f, 0.5f));
}
