#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/App_RenderingApplication.h"
#include "core/Core_Pointer.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Video.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class TestApplication : public Engine::RenderingApplication {
public:
    explicit TestApplication(const Engine::ApplicationSettings& settings) : Engine::RenderingApplication(settings) {}
    // Counts the waits of a locked frame.
    void Idle() override
    {
        ++idles;
        Engine::RenderingApplication::Idle();
    }
    int idles = 0;
};

// One small windowed application for the suite; skipped without a display.
class Pacing : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo())
            return;
        Engine::ApplicationSettings settings(64, 48);
        settings.fullScreen = 0;
        settings.verticalSync = 0;
        s_app = new Core::Pointer<TestApplication>(new TestApplication(settings));
        // Taken before any test changes them, whatever order the tests run in.
        s_fresh.desired = App().GetDesiredFrameRate();
        s_fresh.frameTime = App().GetFrameTime();
        s_fresh.current = App().GetCurrentFrameRate();
        s_fresh.locked = App().IsFrameRateLocked();
    }
    static void TearDownTestSuite()
    {
        delete s_app;
        s_app = nullptr;
    }

protected:
    void SetUp() override
    {
        if (s_app == nullptr)
            GTEST_SKIP() << "no display";
        App().LockFrameRate(false);
    }
    static TestApplication& App() { return *s_app->Get(); }

    // Runs one frame whose own work takes `workMs`; returns its length.
    double Frame(int workMs)
    {
        const Clock::time_point start = Clock::now();
        App().BeginFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
        App().EndFrame();
        return MsSince(start);
    }

    struct Defaults {
        double desired, frameTime, current;
        bool locked;
    };
    static Core::Pointer<TestApplication>* s_app;
    static Defaults s_fresh;
};

Core::Pointer<TestApplication>* Pacing::s_app = nullptr;
Pacing::Defaults Pacing::s_fresh = {0.0, 0.0, -1.0, true};

TEST_F(Pacing, DesiredRateGivesTheFrameTime)
{
    EXPECT_EQ(s_fresh.desired, 1000.0);
    EXPECT_EQ(s_fresh.frameTime, 1.0);
    EXPECT_EQ(s_fresh.current, 0.0);
    EXPECT_FALSE(s_fresh.locked);
    App().SetDesiredFrameRate(60.0);
    EXPECT_NEAR(App().GetFrameTime(), 16.6667, 0.001);
    EXPECT_EQ(App().GetDesiredFrameRate(), 60.0);
    EXPECT_EQ(Engine::RenderingApplication::GetInstance(), &App());
    EXPECT_EQ(Engine::Application::GetInstance(), &App());
}

TEST_F(Pacing, LockedShortFrameIsStretchedToTheFrameTime)
{
    App().SetDesiredFrameRate(60.0);
    App().LockFrameRate(true);
    const double length = Frame(5);
    EXPECT_GE(length, 16.6);
    EXPECT_LE(App().GetCurrentFrameRate(), 60.01);
    // The application measures inside the frame this test measures, so its
    // rate is no lower than ours, however long a busy machine made the frame.
    EXPECT_GE(App().GetCurrentFrameRate(), 1000.0 / length);
}

TEST_F(Pacing, LockedLongFrameWaitsNothing)
{
    // The frame's work alone outlasts the frame time, so the lock must not
    // wait at all: counted, not timed, so a busy machine cannot fail it.
    App().SetDesiredFrameRate(10.0);
    App().LockFrameRate(true);
    App().idles = 0;
    App().BeginFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    App().EndFrame();
    EXPECT_EQ(App().idles, 0);
    EXPECT_LT(App().GetCurrentFrameRate(), 6.7) << "rate measured over the whole frame";
}

TEST_F(Pacing, UnlockedRateReadsThousandOverTheFrameLength)
{
    App().SetDesiredFrameRate(60.0);
    App().idles = 0;
    const double length = Frame(30);
    const double rate = App().GetCurrentFrameRate();
    // Measured inside this test's frame and over at least its 30 ms of work.
    EXPECT_GE(rate, 1000.0 / length);
    EXPECT_LE(rate, 1000.0 / 30.0);
    EXPECT_EQ(App().idles, 0) << "an unlocked frame does not wait";
}

TEST_F(Pacing, ToggleFullScreenWithTheCurrentStateDoesNothing)
{
    ASSERT_FALSE(App().IsFullScreen());
    int w = 0, h = 0;
    App().GetWindow().GetClientSize(w, h);
    App().ToggleFullScreen(false);
    EXPECT_FALSE(App().IsFullScreen());
    int w2 = 0, h2 = 0;
    App().GetWindow().GetClientSize(w2, h2);
    EXPECT_EQ(w2, w);
    EXPECT_EQ(h2, h);
}

TEST_F(Pacing, VSyncSwitchIsForwardedToTheRenderer)
{
    App().SetVSync(false);
    EXPECT_FALSE(App().IsVSync());
    EXPECT_EQ(App().IsVSync(), App().GetRenderer()->IsVSyncEnabled());
}

TEST_F(Pacing, FontCacheSharesFontsByExactName)
{
    Engine::FontCache* cache = Engine::FontCache::GetInstance();
    ASSERT_EQ(cache, &App().GetFontMap());
    Core::Pointer<Engine::BitmapFont> a = Engine::GetBitmapFont("/nonexistent/x");
    Core::Pointer<Engine::BitmapFont> b = Engine::GetBitmapFont("/nonexistent/x");
    Core::Pointer<Engine::BitmapFont> c = Engine::GetBitmapFont("/nonexistent/X");
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_NE(a.Get(), c.Get()) << "names are compared exactly";
    Core::Pointer<Engine::BitmapFont> fallback = Engine::GetBitmapFont("");
    EXPECT_EQ(fallback->GetPath(), Engine::BitmapFont::GetDefaultPath());
}

// The game's own settings on a 1024 x 768 display: the window loses its
// frame, sits at the top-left corner with the full client size, and the
// renderer runs full screen.
TEST(FullScreenApplication, TakesTheWholeDisplay)
{
    if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo())
        GTEST_SKIP() << "no display";
    Engine::ApplicationSettings settings(1024, 768);
    settings.fullScreen = 1;
    settings.verticalSync = 0;
    Core::Pointer<TestApplication> app(new TestApplication(settings));
    ASSERT_TRUE(app->GetRenderer());
    EXPECT_TRUE(app->IsFullScreen());
    int x = -1, y = -1, w = 0, h = 0;
    app->GetWindow().GetPosition(x, y);
    app->GetWindow().GetClientSize(w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    app->ToggleFullScreen(true);
    EXPECT_TRUE(app->IsFullScreen()) << "asking for the current state changes nothing";
}

} // namespace
