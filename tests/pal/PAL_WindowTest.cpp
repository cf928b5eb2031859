/*
 * Tests PAL windows on SDL: placement and client size on creation, close with and without a veto,
 * routing of SDL window events to each window's callbacks, frame and sizing flags, title, icon,
 * size, showing and top-most, and the global GL buffer record windows are made with, including
 * remaking a window when those buffers change. Events are injected with SDL_PushEvent and
 * delivered by PAL::PumpMessages, whose false return marks a quit. The callbacks are captureless
 * lambdas, so they report through the global g_seen, which a test points at its own Seen and
 * clears before it returns. WindowTest skips without a real video driver; the MessagePump tests
 * need only the event queue.
 */
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Window tests need a display (xvfb-run); without one they are skipped.
struct WindowTest : ::testing::Test {
    void SetUp() override
    {
        // InitVideo failing means no usable display, so the test is skipped rather than failed.
        if (!PAL::InitVideo())
            GTEST_SKIP() << "no display: " << SDL_GetError();
        // SDL's stand-ins for a missing display keep no window state.
        const std::string driver = SDL_GetCurrentVideoDriver();
        if (driver == "offscreen" || driver == "dummy")
            GTEST_SKIP() << "no display (" << driver << " video driver)";
        // Drains events left by earlier tests so they cannot reach this test's callbacks; the loop
        // also ends when the pump reports a quit.
        while (PAL::PumpMessages()) {
            SDL_Event e;
            if (!SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))
                break;
        }
    }
};

// The event is addressed to the window by its SDL id; data1 and data2 carry the new size for a
// size change.
void PushWindowEvent(PAL::Window& w, Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w.GetHandle());
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
}

// Drains the queue; true when a quit message was among the events.
bool PumpUntilEmpty()
{
    bool quit = false;
    // At most 100 rounds, so a queue that keeps refilling cannot hang the test; it stops at the
    // first quit, leaving later events queued.
    for (int i = 0; i < 100 && !quit; ++i) {
        if (!PAL::PumpMessages())
            quit = true;
        SDL_Event e;
        // A peek does not remove the event, so it only tells whether anything is left to pump.
        if (!SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT))
            break;
    }
    return quit;
}

TEST_F(WindowTest, PlacedCentredWhenSmallerThanTheScreen)
{
    SDL_Rect area;
    // The usable area excludes panels the desktop reserves, so placement is checked against it,
    // not the full screen.
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0);
    const struct {
        int w, h;
    } sizes[] = {{area.w / 2, area.h / 2}, {area.w, area.h}, {area.w / 2, area.h}, {area.w + 10, 100}};
    for (const auto& s : sizes) {
        PAL::Window window(s.w, s.h);
        int x, y;
        window.GetPosition(x, y);
        // Only a window strictly smaller than the area in both directions is centred; e.g. 960x540
        // in a 1920x1080 area at 0,0 lands at 480,270, while full size or too wide lands at 0,0.
        const bool centred = s.w < area.w && s.h < area.h;
        EXPECT_EQ(x, centred ? area.x + (area.w - s.w) / 2 : 0) << s.w << "x" << s.h;
        EXPECT_EQ(y, centred ? area.y + (area.h - s.h) / 2 : 0) << s.w << "x" << s.h;
        int w, h;
        window.GetClientSize(w, h);
        EXPECT_EQ(w, s.w);
        EXPECT_EQ(h, s.h);
        // Windows start hidden, both in PAL's view and in SDL's flags.
        EXPECT_FALSE(window.IsVisible());
        EXPECT_EQ(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_SHOWN, 0u);
    }
}

struct Seen {
    std::vector<std::string> calls;
    bool veto = false;
};
// Lets the captureless callbacks reach the running test's Seen.
Seen* g_seen = nullptr;

TEST_F(WindowTest, CloseWithoutVetoQuitsButKeepsTheWindow)
{
    Seen seen;
    g_seen = &seen;
    PAL::Window window(320, 200);
    window.SetCloseCallback([](PAL::Window*, bool& veto) {
        g_seen->calls.push_back("close");
        veto = g_seen->veto;
    });

    seen.veto = true;
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    // A vetoed close runs the callback but ends no loop.
    EXPECT_FALSE(PumpUntilEmpty());
    EXPECT_EQ(seen.calls, std::vector<std::string>{"close"});

    seen.veto = false;
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(PumpUntilEmpty());
    EXPECT_EQ(seen.calls.size(), 2u);
    // A close that is not vetoed ends the loop but does not destroy the window: the handle stays
    // and FromId still finds this object.
    ASSERT_NE(window.GetHandle(), nullptr);
    EXPECT_EQ(PAL::Window::FromId(SDL_GetWindowID(window.GetHandle())), &window);
    g_seen = nullptr;
}

TEST_F(WindowTest, CloseWithoutCallbackQuits)
{
    PAL::Window window(320, 200);
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    // With no close callback set, a close counts as not vetoed.
    EXPECT_TRUE(PumpUntilEmpty());
}

TEST(MessagePump, PostQuitStopsThePump)
{
    // Needs the event queue only, no display.
    PAL::PostQuit();
    // The quit ends one pump only; the next one returns true again.
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST(MessagePump, QuitPostedTwiceEndsOneLoopOnly)
{
    PAL::PostQuit();
    PAL::PostQuit();
    EXPECT_FALSE(PAL::PumpMessages());
    // Two quits posted before one pump end just that pump, so the second does not stop a later
    // loop.
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, EventsReachTheirCallbacks)
{
    Seen seen;
    g_seen = &seen;
    PAL::Window window(320, 200);
    window.SetPaintCallback([](PAL::Window*) { g_seen->calls.push_back("paint"); });
    window.SetActivateCallback([](PAL::Window*, bool a) { g_seen->calls.push_back(a ? "active" : "inactive"); });
    window.SetShowCallback([](PAL::Window*, bool s) { g_seen->calls.push_back(s ? "shown" : "hidden"); });
    window.SetMaximizedCallback([](PAL::Window*) { g_seen->calls.push_back("maximized"); });
    window.SetMinimizedCallback([](PAL::Window*) { g_seen->calls.push_back("minimized"); });
    window.SetRestoredCallback([](PAL::Window*) { g_seen->calls.push_back("restored"); });
    window.SetSizingCallback([](PAL::Window*, int w, int h) {
        g_seen->calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
    });
    window.SetDestroyCallback([](PAL::Window*) { g_seen->calls.push_back("destroy"); });

    const struct {
        Uint8 kind;
        int d1, d2;
        const char* call;
    } cases[] = {
        {SDL_WINDOWEVENT_EXPOSED, 0, 0, "paint"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 0, 0, "active"},
        {SDL_WINDOWEVENT_FOCUS_LOST, 0, 0, "inactive"},
        {SDL_WINDOWEVENT_SHOWN, 0, 0, "shown"},
        {SDL_WINDOWEVENT_HIDDEN, 0, 0, "hidden"},
        {SDL_WINDOWEVENT_MAXIMIZED, 0, 0, "maximized"},
        {SDL_WINDOWEVENT_MINIMIZED, 0, 0, "minimized"},
        {SDL_WINDOWEVENT_RESTORED, 0, 0, "restored"},
        {SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480, "size 640x480"},
    };
    for (const auto& c : cases) {
        seen.calls.clear();
        PushWindowEvent(window, c.kind, c.d1, c.d2);
        EXPECT_FALSE(PumpUntilEmpty());
        // The last call is compared, since one event may cause more than one callback.
        ASSERT_FALSE(seen.calls.empty()) << c.call;
        EXPECT_EQ(seen.calls.back(), c.call);
    }
    seen.calls.clear();
    const Uint32 id = SDL_GetWindowID(window.GetHandle());
    // Runs the destroy callback once, drops the handle and removes the id from FromId's lookup.
    window.Destory();
    EXPECT_EQ(seen.calls, std::vector<std::string>{"destroy"});
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(PAL::Window::FromId(id), nullptr);
    // The second call finds no handle and runs no callback.
    window.Destory();  // twice is harmless
    EXPECT_EQ(seen.calls.size(), 1u);
    g_seen = nullptr;
}

TEST_F(WindowTest, StyleFlagsKeepTheClientSize)
{
    PAL::Window window(400, 300);
    const struct {
        bool frame, sizable;
        // Expected SDL flags: no frame means borderless, and resizable only when both frame and
        // sizable are on.
        bool borderless, resizable;
    } cases[] = {
        {true, true, false, true},
        {true, false, false, false},
        {false, true, true, false},
        {false, false, true, false},
    };
    for (const auto& c : cases) {
        window.SetFrame(c.frame);
        window.SetSizable(c.sizable);
        const Uint32 flags = SDL_GetWindowFlags(window.GetHandle());
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, c.borderless);
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, c.resizable);
        int w, h;
        window.GetClientSize(w, h);
        // The client area stays 400x300 through every style change.
        EXPECT_EQ(w, 400);
        EXPECT_EQ(h, 300);
    }
}

TEST_F(WindowTest, TitleIconSizeAndPosition)
{
    PAL::Window window(400, 300);
    window.SetTitle(Core::String("KELMIR"));
    EXPECT_EQ(window.GetTitle(), Core::String("KELMIR"));
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "KELMIR");
    // No such icon file exists; the path is still stored and returned as given.
    window.SetIcon(Core::String("\\Resources\\GameIcon\\missing.ico"));
    EXPECT_EQ(window.GetIcon(), Core::String("\\Resources\\GameIcon\\missing.ico"));
    window.SetClientSize(500, 320);
    int w, h;
    window.GetClientSize(w, h);
    EXPECT_EQ(w, 500);
    EXPECT_EQ(h, 320);
    window.SetPixelFormat(7);
    EXPECT_EQ(window.GetPixelFormat(), 7);
    window.Destory();
    // Destroying the window clears the pixel format it held.
    EXPECT_EQ(window.GetPixelFormat(), 0);
}

TEST_F(WindowTest, ShowAndTopMost)
{
    PAL::Window window(200, 100);
    window.SetTopMost(true);
    window.Show(true);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_NE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_SHOWN, 0u);
    window.Show(false);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_SHOWN, 0u);
}

} // namespace

namespace {

// Puts the recorded GL buffers back when a test ends.
struct KeepGLBuffers {
    // Copies the global record on construction and writes it back on destruction, since later
    // windows are made with whatever it holds.
    PAL::GLBuffers saved = PAL::GetGLBuffers();
    ~KeepGLBuffers() { PAL::SetGLBuffers(saved); }
};

TEST_F(WindowTest, WindowsAreMadeWithTheRecordedBuffers)
{
    KeepGLBuffers keep;
    PAL::GLBuffers buffers;
    buffers.depth = 16;
    buffers.stencil = 0;
    ASSERT_TRUE(PAL::SetGLBuffers(buffers));
    PAL::Window window(64, 48);
    // The new window reports the very buffers recorded before it was made.
    EXPECT_TRUE(window.GetGLBuffers() == buffers);

    PAL::GLBuffers negative;
    negative.samples = -1;
    // A negative sample count is refused and leaves the record as it was.
    EXPECT_FALSE(PAL::SetGLBuffers(negative));
    EXPECT_TRUE(PAL::GetGLBuffers() == buffers);
}

// A format the window was not made with makes the window again; what the
// program set on it stays.
TEST_F(WindowTest, NewBuffersRemakeTheWindowKeepingItsState)
{
    KeepGLBuffers keep;
    // Starts from default buffers so the window is made with a known format.
    PAL::SetGLBuffers(PAL::GLBuffers());
    PAL::Window window(120, 80);
    window.SetTitle(Core::String("remade"));
    window.SetPosition(30, 40);
    window.SetFrame(false);
    window.Show(true);
    int x0, y0;
    window.GetPosition(x0, y0);

    // Format 0 is refused and the stored format stays 0.
    EXPECT_FALSE(window.SetPixelFormat(0)) << "nothing chosen";
    EXPECT_EQ(window.GetPixelFormat(), 0);
    // With the record unchanged the same window is kept and only the format number is stored.
    EXPECT_TRUE(window.SetPixelFormat(3)) << "same buffers: the window stays";
    EXPECT_EQ(window.GetPixelFormat(), 3);

    PAL::GLBuffers other;
    other.depth = 16;
    other.stencil = 0;
    PAL::SetGLBuffers(other);
    // Different recorded buffers make the window again; the handle may change, so it is read anew
    // below.
    ASSERT_TRUE(window.SetPixelFormat(4));
    EXPECT_EQ(window.GetPixelFormat(), 4);
    EXPECT_TRUE(window.GetGLBuffers() == other);
    SDL_Window* handle = window.GetHandle();
    ASSERT_NE(handle, nullptr);
    // FromId maps the new window's id to the same PAL object.
    EXPECT_EQ(PAL::Window::FromId(SDL_GetWindowID(handle)), &window);
    EXPECT_STREQ(SDL_GetWindowTitle(handle), "remade");
    int w, h, x, y;
    window.GetClientSize(w, h);
    window.GetPosition(x, y);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    // The remade window keeps title, size, position, visibility and frame setting.
    EXPECT_EQ(x, x0);
    EXPECT_EQ(y, y0);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_NE(SDL_GetWindowFlags(handle) & SDL_WINDOW_SHOWN, 0u);
    EXPECT_NE(SDL_GetWindowFlags(handle) & SDL_WINDOW_BORDERLESS, 0u);
}

// Buffers no window can have leave the window, its format and the record
// as they were, so later windows can still be made.
TEST_F(WindowTest, BuffersNoWindowCanHaveAreRefused)
{
    KeepGLBuffers keep;
    PAL::SetGLBuffers(PAL::GLBuffers());
    PAL::Window window(64, 48);
    ASSERT_TRUE(window.SetPixelFormat(2));
    const PAL::GLBuffers made = window.GetGLBuffers();

    PAL::GLBuffers impossible;
    // No window can have 64 samples with a 64-bit depth buffer, so remaking fails.
    impossible.samples = 64;
    impossible.depth = 64;
    PAL::SetGLBuffers(impossible);
    EXPECT_FALSE(window.SetPixelFormat(9));
    EXPECT_EQ(window.GetPixelFormat(), 2);
    EXPECT_TRUE(window.GetGLBuffers() == made);
    // The failed attempt also puts the global record back to the buffers the window has, which is
    // why a later window below can still be made.
    EXPECT_TRUE(PAL::GetGLBuffers() == made);
    EXPECT_NE(window.GetHandle(), nullptr);
    PAL::Window later(32, 32);
    EXPECT_NE(later.GetHandle(), nullptr);
}

} // namespace
