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

    static Core::Pointer<TestApplication>* s_app;
};

Core::Pointer<TestApplication>* Pacing::s_app = nullptr;

TEST_F(Pacing, DesiredRateGivesTheFrameTime)
{
    EXPECT_EQ(App().GetDesiredFrameRate(), 1000.0);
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
    EXPECT_GT(App().GetCurrentFrameRate(), 20.0);
}

TEST_F(Pacing, LockedLongFrameWaitsNothing)
{
    App().SetDesiredFrameRate(60.0);
    App().LockFrameRate(true);
    App().BeginFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    const Clock::time_point endStart = Clock::now();
    App().EndFrame();
    // Presenting a 64 x 48 window takes far less than a frame time.
    EXPECT_LT(MsSince(endStart), 16.0);
    EXPECT_LT(App().GetCurrentFrameRate(), 25.5) << "rate measured over the whole frame";
}

TEST_F(Pacing, UnlockedRateReadsThousandOverTheFrameLength)
{
    App().SetDesiredFrameRate(60.0);
    const double length = Frame(30);
    const double rate = App().GetCurrentFrameRate();
    EXPECT_NEAR(rate, 1000.0 / length, 1000.0 / length * 0.2);
    EXPECT_LT(rate, 34.0);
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
    ASSERT_EQ(cache, &App().GetFontCache());
    Core::Pointer<Engine::BitmapFont> a = Engine::GetBitmapFont("/nonexistent/x");
    Core::Pointer<Engine::BitmapFont> b = Engine::GetBitmapFont("/nonexistent/x");
    Core::Pointer<Engine::BitmapFont> c = Engine::GetBitmapFont("/nonexistent/X");
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_NE(a.Get(), c.Get()) << "names are compared exactly";
    Core::Pointer<Engine::BitmapFont> fallback = Engine::GetBitmapFont("");
    EXPECT_EQ(fallback->GetPath(), Engine::BitmapFont::GetDefaultPath());
}

} // namespace
