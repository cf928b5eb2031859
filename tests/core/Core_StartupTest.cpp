#include "core/Core_Clock.h"
#include "core/Core_Random.h"
#include "core/Core_Startup.h"
#include "core/Core_Stopwatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(CoreStartup, StartUpAndShutdownNest)
{
    const int base = Core::GetCoreStartCount();
    Core::CoreContext outer = 0;
    Core::CoreContext inner = 0;
    Core::CoreStartup(outer);
    EXPECT_EQ(outer, 1); // the monotonic clock is the high-resolution source
    Core::CoreStartup(inner);
    EXPECT_EQ(Core::GetCoreStartCount(), base + 2);
    Core::CoreShutdown(inner);
    EXPECT_EQ(Core::GetCoreStartCount(), base + 1);
    Core::CoreShutdown(outer);
    EXPECT_EQ(Core::GetCoreStartCount(), base);
    // An unmatched shutdown does not drive the count below zero.
    if (base == 0) {
        Core::CoreShutdown(outer);
        EXPECT_EQ(Core::GetCoreStartCount(), 0);
    }
}

TEST(Clock, MillisecondsAdvanceMonotonically)
{
    double previous = Core::GetTimeMs();
    for (int i = 0; i < 1000; ++i) {
        double now = Core::GetTimeMs();
        ASSERT_GE(now, previous);
        previous = now;
    }
    double before = Core::GetTimeMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double elapsed = Core::GetTimeMs() - before;
    EXPECT_GE(elapsed, 19.0);
    EXPECT_LT(elapsed, 5000.0);
}

TEST(Stopwatch, StartResetAndElapsed)
{
    Core::Stopwatch watch;
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedMs(), 0.0);

    watch.Start();
    // Long enough that a busy machine cannot stall the last check past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    double first = watch.GetElapsedMs();
    EXPECT_GE(first, 149.0);
    // A second Start keeps the original start time.
    watch.Start();
    EXPECT_GE(watch.GetElapsedMs(), first);

    watch.Reset();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedMs(), 0.0);

    watch.Start();
    EXPECT_LT(watch.GetElapsedMs(), first);
}

TEST(Random, FifteenBitRange)
{
    std::srand(12345);
    int low = 32767;
    int high = 0;
    for (int i = 0; i < 200000; ++i) {
        int value = Core::Rand15();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        low = value < low ? value : low;
        high = value > high ? value : high;
    }
    // The whole range is reached, so value / 32767.0 spans 0..1.
    EXPECT_LT(low, 100);
    EXPECT_GT(high, 32667);
}

} // namespace
