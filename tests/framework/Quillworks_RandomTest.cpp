#include "framework/Quillworks_Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

// A seed whose first draw, cut to 15 bits, is `wanted`; the search is
// bounded and deterministic for the platform's generator.
unsigned int SeedGiving(int wanted)
{
    for (unsigned int seed = 1; seed < 5000000u; ++seed) {
        std::srand(seed);
        if ((std::rand() & 0x7FFF) == wanted)
            return seed;
    }
    return 0;
}

} // namespace

// Whatever RAND_MAX is, Random stays inside 0..1 and reaches both ends.
TEST(Random, EndsOfTheRange)
{
    const unsigned int top = SeedGiving(32767);
    const unsigned int bottom = SeedGiving(0);
    ASSERT_NE(top, 0u);
    ASSERT_NE(bottom, 0u);
    Quillworks::SeedRandom(top);
    EXPECT_EQ(Quillworks::Random(), 1.0f);
    Quillworks::SeedRandom(bottom);
    EXPECT_EQ(Quillworks::Random(), 0.0f);

    Quillworks::SeedRandom(7);
    for (int i = 0; i < 10000; ++i) {
        const float r = Quillworks::Random();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
}

TEST(Random, FloatsFollowOneDraw)
{
    Quillworks::SeedRandom(99);
    const float r = Quillworks::Random();
    Quillworks::SeedRandom(99);
    EXPECT_FLOAT_EQ(Quillworks::RandomFloat(4.0f), r * 4.0f);
    Quillworks::SeedRandom(99);
    EXPECT_FLOAT_EQ(Quillworks::RandomFloat(-2.0f, 6.0f), -2.0f + r * 8.0f);
}

// Each case: the bounds, and the set of values a long run must produce.
TEST(Random, IntegersStayInTheirRangeAndReachEveryValue)
{
    struct Case {
        int a, b;
        std::set<int> values;
    };
    const Case cases[] = {
        {0, 0, {0}},
        {0, 1, {0, 1}},
        {0, -3, {-3, -2, -1, 0}},
        {5, 5, {5}},
        {10, 2, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {-2, 2, {-2, -1, 0, 1, 2}},
    };
    Quillworks::SeedRandom(12345);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i)
            seen.insert(c.a == 0 ? Quillworks::RandomInt(c.b) : Quillworks::RandomInt(c.a, c.b));
        EXPECT_EQ(seen, c.values) << c.a << ".." << c.b;
    }
}

// Halves round down: RandomInt(1) is 1 only above 0.5, and the end values of
// a range come up about half as often as the inner ones.
TEST(Random, IntegerRoundingAndEndWeights)
{
    for (unsigned int seed = 1; seed < 200; ++seed) {
        Quillworks::SeedRandom(seed);
        const float r = Quillworks::Random();
        Quillworks::SeedRandom(seed);
        EXPECT_EQ(Quillworks::RandomInt(1), r > 0.5f ? 1 : 0) << seed;
    }

    Quillworks::SeedRandom(4242);
    int counts[4] = {0, 0, 0, 0};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i)
        ++counts[Quillworks::RandomInt(3)];
    // Expected shares 1/6, 1/3, 1/3, 1/6.
    EXPECT_NEAR(counts[0] / double(draws), 1.0 / 6, 0.01);
    EXPECT_NEAR(counts[1] / double(draws), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts[2] / double(draws), 1.0 / 3, 0.01);
    EXPECT_NEAR(counts[3] / double(draws), 1.0 / 6, 0.01);
}

// One factor for every component: the results lie on the segment between
// the two ends, not anywhere in the box they span.
TEST(Random, VectorsAndColoursUseOneFactor)
{
    Quillworks::SeedRandom(3);
    for (int i = 0; i < 100; ++i) {
        const Math::Vector2D v = Quillworks::RandomVector(Math::Vector2D(0, 0), Math::Vector2D(10, 20));
        EXPECT_FLOAT_EQ(v.y, 2.0f * v.x);
        EXPECT_GE(v.x, 0.0f);
        EXPECT_LE(v.x, 10.0f);
    }
    Quillworks::SeedRandom(77);
    const float r = Quillworks::Random();
    Quillworks::SeedRandom(77);
    const Math::Color c = Quillworks::RandomColor(Math::Color(0, 1, 0.5f, 0), Math::Color(1, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, 1.0f - r);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, r);
}
