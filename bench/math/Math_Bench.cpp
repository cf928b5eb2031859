/*
 * Times math-library calls with Google Benchmark: classifying a box against a frustum, building a
 * frustum from a projection and a view, merging two bounding boxes, a 4x4 matrix product and
 * inverse, and a 2D segment tested against a ray and a circle. Each benchmark builds its inputs
 * once before its timed loop. DoNotOptimize keeps the compiler from dropping results that are
 * otherwise unused. Cube supplies the eight-corner boxes.
 */
#include <benchmark/benchmark.h>

#include "math/Math_BoundingBox.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Frustum.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Ray2D.h"

namespace {

// Corners are c plus or minus half on each axis; the sign tables put the four +y corners first,
// then the four -y corners. For example, c=(0,0,0) and half=1 give corner 0 at (1,1,1) and corner
// 6 at (-1,-1,-1).
Math::BoundingBox Cube(const Math::Vector3D& c, float half) {
    Math::BoundingBox box;
    const float sx[8] = {1, -1, -1, 1, 1, -1, -1, 1};
    const float sy[8] = {1, 1, 1, 1, -1, -1, -1, -1};
    const float sz[8] = {1, 1, -1, -1, 1, 1, -1, -1};
    for (int i = 0; i < 8; ++i) {
        box.corners[i] = Math::Vector3D(c.x + sx[i] * half, c.y + sy[i] * half, c.z + sz[i] * half);
    }
    return box;
}

// Culling a sprite that is in view tests all six planes.
void BM_ClassifyBoxInside(benchmark::State& state) {
    Math::Frustum frustum;
    frustum.SetProjection(Math::Matrix4::Perspective(45.0f, 1024.0f / 768.0f, 1.0f, 1000.0f));
    frustum.Transform(Math::Matrix4::Translation(512.0f, 384.0f, 900.0f));
    const Math::BoundingBox box = Cube(Math::Vector3D(500.0f, 400.0f, 0.0f), 16.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(frustum.ClassifyBox(box));
    }
}
BENCHMARK(BM_ClassifyBoxInside);

// Only the rebuild is timed; SetProjection always runs before Transform, as in the classify
// benchmark.
void BM_FrustumBuild(benchmark::State& state) {
    const Math::Matrix4 projection = Math::Matrix4::Perspective(45.0f, 1024.0f / 768.0f, 1.0f, 1000.0f);
    const Math::Matrix4 view = Math::Matrix4::Translation(512.0f, 384.0f, 900.0f);
    Math::Frustum frustum;
    for (auto _ : state) {
        frustum.SetProjection(projection);
        frustum.Transform(view);
        benchmark::DoNotOptimize(frustum);
    }
}
BENCHMARK(BM_FrustumBuild);

void BM_BoxMerge(benchmark::State& state) {
    // The scratch boxes are created before the timed loop and destroyed after it, so that cost
    // stays out of the timing.
    Math::CreateScratchBoxes();
    const Math::BoundingBox a = Cube(Math::Vector3D(0, 0, 0), 1);
    const Math::BoundingBox b = Cube(Math::Vector3D(3, 1, 0), 2);
    Math::BoundingBox out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Math::BoundingBox::Merge(out, a, b, 0.0f));
    }
    Math::DestroyScratchBoxes();
}
BENCHMARK(BM_BoxMerge);

void BM_Matrix4Product(benchmark::State& state) {
    const Math::Matrix4 a = Math::Matrix4::Translation(1, 2, 3) * Math::Matrix4::RotationZ(30.0f);
    Math::Matrix4 b = Math::Matrix4::RotationZ(12.0f);
    for (auto _ : state) {
        // Each product feeds the next, so no iteration's work can be hoisted out of the loop.
        b = a * b;
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(BM_Matrix4Product);

void BM_Matrix4Inverse(benchmark::State& state) {
    const Math::Matrix4 a = Math::Matrix4::Translation(1, 2, 3) * Math::Matrix4::RotationZ(30.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Math::Inverse(a));
    }
}
BENCHMARK(BM_Matrix4Inverse);

void BM_SegmentAgainstRayAndCircle(benchmark::State& state) {
    const Math::LineSegment2D segment(Math::Point2D(0, 0), Math::Point2D(100, 20));
    const Math::Ray2D ray(Math::Point2D(50, -50), Math::Vector2D(0.1f, 1.0f));
    const Math::Circle2D circle(Math::Point2D(50, 10), 15.0f);
    // The output points and overlap segment are reused on every iteration.
    Math::Point2D p1, p2;
    Math::LineSegment2D overlap;
    for (auto _ : state) {
        benchmark::DoNotOptimize(segment.ClassifyToRay(ray, p1, overlap));
        benchmark::DoNotOptimize(segment.ClassifyToCircle(circle, p1, p2));
    }
}
BENCHMARK(BM_SegmentAgainstRayAndCircle);

} // namespace

BENCHMARK_MAIN();
