#include "input/Input_SDLKeyboardSource.h"
#include "input/Input_SDLMouseSource.h"
#include "input/Internal_KeyboardImp.h"
#include "input/Internal_MouseImp.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

// Last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>

namespace {

bool HaveDisplay()
{
    if (!PAL::InitVideo())
        return false;
    const std::string driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

// A shown 320 x 240 window at (40, 30) with a mouse on the SDL source.
struct ShownWindow {
    PAL::Window window{320, 240};
    Input::SDLMouseSource source;
    Input::MouseImp mouse{Input::MouseImp::LOCAL, &source};
    int left = 0, top = 0, width = 0, height = 0;

    ShownWindow()
    {
        window.SetPosition(40, 30);
        window.Show(true);
        PAL::PumpMessages();
        source.GetClientArea(window.GetHandle(), left, top, width, height);
        mouse.SetWindow(window.GetHandle());
    }
};

TEST(SDLSources, LocalMouseFollowsTheRealCursor)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    ShownWindow w;
    Input::SDLMouseSource& source = w.source;
    Input::MouseImp& mouse = w.mouse;
    const int left = w.left, top = w.top, height = w.height;
    EXPECT_EQ(w.width, 320);
    EXPECT_EQ(height, 240);
    const struct {
        int x, y;
    } points[] = {{0, 0}, {319, 239}, {10, 200}};
    for (const auto& p : points) {
        mouse.SetPosition(p.x, p.y);
        PAL::PumpMessages();
        int sx, sy;
        source.ReadCursor(sx, sy);
        EXPECT_EQ(sx, left + p.x);
        EXPECT_EQ(sy, top + (height - 1 - p.y));
        mouse.Poll();
        mouse.Poll();
        EXPECT_EQ(mouse.GetPositionX(), p.x);
        EXPECT_EQ(mouse.GetPositionY(), p.y);
        EXPECT_TRUE(mouse.IsInWindow());
    }
    EXPECT_FALSE(source.IsButtonHeld(0));
    EXPECT_FALSE(source.IsButtonHeld(3));
    int l, t, wd, ht;
    EXPECT_FALSE(source.GetClientArea(nullptr, l, t, wd, ht));
}

// Another program moves the pointer (a remote desktop, a test driver):
// the server reports motion to the window but no device motion, so SDL's
// global cursor stays where it was.
TEST(SDLSources, LocalMouseFollowsAPointerMovedByAnotherProgram)
{
    if (!HaveDisplay() || std::string(SDL_GetCurrentVideoDriver()) != "x11")
        GTEST_SKIP() << "needs an X display";
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* other = connection.get();
    if (!other)
        GTEST_SKIP() << "no second connection to the display";
    ShownWindow w;
    Input::SDLMouseSource& source = w.source;
    Input::MouseImp& mouse = w.mouse;
    const int left = w.left, top = w.top, height = w.height;
    ASSERT_EQ(w.width, 320);
    mouse.SetPosition(5, 5);
    PAL::PumpMessages();
    mouse.Poll(); // the start-up reset ends at the second poll
    mouse.Poll();

    const struct {
        int x, y; // from the window's top left
    } moves[] = {{25, 35}, {300, 10}, {160, 200}};
    for (const auto& m : moves) {
        XWarpPointer(other, 0, DefaultRootWindow(other), 0, 0, 0, 0, left + m.x, top + m.y);
        XSync(other, 0);
        int sx = 0, sy = 0;
        for (int tries = 0; tries < 400; ++tries) { // the motion reaches SDL's queue soon
            PAL::PumpMessages();
            source.ReadCursor(sx, sy);
            if (sx == left + m.x && sy == top + m.y)
                break;
            SDL_Delay(5);
        }
        EXPECT_EQ(sx, left + m.x);
        EXPECT_EQ(sy, top + m.y);
        mouse.Poll();
        EXPECT_TRUE(mouse.IsMoved());
        EXPECT_EQ(mouse.GetPositionX(), m.x);
        EXPECT_EQ(mouse.GetPositionY(), height - 1 - m.y);
    }
}

TEST(SDLSources, NoKeyHeldOnAnIdleDisplay)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    Input::SDLKeyboardSource source;
    unsigned char held[256];
    std::memset(held, 7, sizeof held);
    source.ReadKeys(held);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(held[i], 0) << i;
}

// Queues a key event as the system would; SDL's own key state is left as
// it was, as after a press and release between two reads.
void PushKey(Uint32 type, SDL_Scancode scancode, bool repeat = false)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST(SDLSources, AKeyPressedAndReleasedBetweenTwoFramesIsSeenInTheNext)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    constexpr int CODE_K = 63;
    constexpr int CODE_A = 53;
    Input::SDLKeyboardSource source;
    Input::KeyboardImp keyboard(Input::KeyboardImp::LOCAL, &source);
    keyboard.Poll(); // nothing held: the start-up reset ends

    struct Step {
        const char* when;
        bool tap;        // K goes down and up before this frame
        bool repeatOnly; // only an auto-repeat of K comes
        bool pressed, triggered, up;
    } steps[] = {
        {"the frame after the tap", true, false, true, true, false},
        {"the frame after that", false, false, false, false, true},
        {"a frame later", false, false, false, false, false},
        {"a second tap", true, false, true, true, false},
        {"after the second tap", false, false, false, false, true},
        {"an auto-repeat alone", false, true, false, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.when);
        if (s.tap) {
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_K);
            PushKey(SDL_KEYUP, SDL_SCANCODE_K);
        }
        if (s.repeatOnly)
            PushKey(SDL_KEYDOWN, SDL_SCANCODE_K, true);
        // The frame's message pump takes the events off the queue first.
        PAL::PumpMessages();
        keyboard.Poll();
        EXPECT_EQ(keyboard.IsPressed(CODE_K), s.pressed);
        EXPECT_EQ(keyboard.IsTriggered(CODE_K), s.triggered);
        EXPECT_EQ(keyboard.IsDown(CODE_K), s.triggered);
        EXPECT_EQ(keyboard.IsUp(CODE_K), s.up);
        EXPECT_FALSE(keyboard.IsPressed(CODE_A)) << "other keys stay up";
    }
}

// Queues a button event as the system would, SDL's button state unchanged.
void PushButton(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST(SDLSources, AClickBetweenTwoFramesIsSeenInTheNext)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    Input::SDLMouseSource source;
    Input::MouseImp mouse(Input::MouseImp::LOCAL, &source);
    // The start-up reset ends at the first poll that sees the cursor where
    // the last one left it and no button held.
    mouse.Poll();
    mouse.Poll();

    struct Step {
        const char* when;
        Uint8 click; // the button clicked before this frame, 0 for none
        bool left, right;
        bool leftUp;
    } steps[] = {
        {"the frame after a left click", SDL_BUTTON_LEFT, true, false, false},
        {"the frame after that", 0, false, false, true},
        {"a frame later", 0, false, false, false},
        {"a right click", SDL_BUTTON_RIGHT, false, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.when);
        if (s.click) {
            PushButton(SDL_MOUSEBUTTONDOWN, s.click);
            PushButton(SDL_MOUSEBUTTONUP, s.click);
        }
        PAL::PumpMessages();
        mouse.Poll();
        EXPECT_EQ(mouse.IsPressed(0), s.left);
        EXPECT_EQ(mouse.IsTriggered(0), s.left);
        EXPECT_EQ(mouse.IsUp(0), s.leftUp);
        EXPECT_EQ(mouse.IsPressed(2), s.right);
        EXPECT_FALSE(mouse.IsPressed(1)) << "the middle button stays up";
    }
}

} // namespace
