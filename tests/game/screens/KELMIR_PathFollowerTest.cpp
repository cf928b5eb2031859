#include <gtest/gtest.h>

#include "game/screens/KELMIR_PathFollower.h"

#include "TempFolder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
// A curve read from a file holding one straight segment from (0, 0) to
// (300, 0).
Core::Pointer<Quillworks::CompositeBezierCurve> StraightCurve()
{
    const TempFolder folder("kelmir_path");
    const std::string path = folder.File("straight.bin");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const uint32_t count = 1;
    const float points[8] = {0, 0, 100, 0, 200, 0, 300, 0};
    std::fwrite(&count, 4, 1, f);
    std::fwrite(points, 4, 8, f);
    std::fclose(f);
    return Core::Pointer<Quillworks::CompositeBezierCurve>(new Quillworks::CompositeBezierCurve(path.c_str()));
}
} // namespace

TEST(PathFollower, RunsAtConstantSpeedAndWraps)
{
    PathFollower f;
    f.curve = StraightCurve();
    ASSERT_GT(f.curve->GetTotalLength(), 0.0f);
    f.speed = 150;
    Math::Point2D p;
    Math::Vector2D d;
    f.Advance(1.0f, p, d);
    EXPECT_NEAR(p.x, 150, 2);
    EXPECT_GT(d.x, 0);
    // A long step goes round more than once; t stays inside 0..1.
    f.Advance(3.3f, p, d);
    EXPECT_GE(f.t, 0.0f);
    EXPECT_LE(f.t, 1.0f);
    f.speed = -100;
    f.Advance(0.1f, p, d);
    EXPECT_LT(d.x, 0) << "running backwards reverses the direction";
}

TEST(PathFollower, UnreadableCurveLeavesThePointAlone)
{
    PathFollower f;
    f.curve = Core::Pointer<Quillworks::CompositeBezierCurve>(
        new Quillworks::CompositeBezierCurve("/nonexistent/curve"));
    f.speed = 500;
    Math::Point2D p(7, 8);
    Math::Vector2D d(1, 0);
    f.Advance(1.0f / 60.0f, p, d);
    EXPECT_FALSE(std::isnan(f.t));
    EXPECT_FLOAT_EQ(p.x, 7);
    EXPECT_FLOAT_EQ(p.y, 8);
    PathFollower none;
    none.Advance(1.0f, p, d);
    EXPECT_FLOAT_EQ(p.x, 7);
}

// Past an end, a looping follower starts the curve again from the other
// end; a non-looping one stops at the end it reached. Only a negative
// speed, or a standing follower whose direction mode asks for it, reports
// the direction backwards.
TEST(PathFollower, EndsAndDirectionByLoopSpeedAndMode)
{
    Core::Pointer<Quillworks::CompositeBezierCurve> curve = StraightCurve();
    ASSERT_NEAR(curve->GetTotalLength(), 300.0f, 1.0f);
    const struct {
        bool loop;
        float startT, speed;
        int directionMode;
        float t;
        bool backwards;
    } cases[] = {
        {true, 0.9f, 60, 0, 0.1f, false},   // 0.9 + 0.2 wraps to 0.1
        {true, 0.1f, -60, 0, 0.9f, true},   // 0.1 - 0.2 wraps to 0.9
        {false, 0.9f, 60, 0, 1.0f, false},  // stops at the far end
        {false, 0.1f, -60, 0, 0.0f, true},  // stops at the start
        {true, 0.5f, 0, 0, 0.5f, false},    // standing, mode 0
        {true, 0.5f, 0, 1, 0.5f, true},     // standing, mode 1
        {true, 0.5f, 30, 1, 0.6f, false},   // mode 1 only matters at speed 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", t " << c.startT << ", speed " << c.speed
                                          << ", mode " << c.directionMode);
        PathFollower f;
        f.curve = curve;
        f.loop = c.loop;
        f.t = c.startT;
        f.speed = c.speed;
        f.directionMode = c.directionMode;
        Math::Point2D p;
        Math::Vector2D d;
        f.Advance(1.0f, p, d);
        EXPECT_NEAR(f.t, c.t, 1e-4f);
        EXPECT_NEAR(p.x, 300.0f * c.t, 2.0f);
        EXPECT_EQ(d.x < 0, c.backwards) << d.x;
    }
}
