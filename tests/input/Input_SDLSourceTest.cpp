#include "input/Input_SDLKeyboardSource.h"
#include "input/Input_SDLMouseSource.h"
#include "input/Internal_Keyboard.h"
#include "input/Internal_Mouse.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

bool HaveDisplay()
{
    if (!PAL::InitVideo())
        return false;
    const std::string driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy";
}

TEST(SDLSources, LocalMouseFollowsTheRealCursor)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no display";
    PAL::Window window(320, 240);
    window.SetPosition(40, 30);
    window.Show(true);
    PAL::PumpMessages();

    Input::SDLMouseSource source;
    int left, top, width, height;
    ASSERT_TRUE(source.GetClientArea(window.GetHandle(), left, top, width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    Input::MouseImp mouse(Input::MouseImp::LOCAL, &source);
    mouse.SetWindow(window.GetHandle());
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
    EXPECT_FALSE(source.GetClientArea(nullptr, left, top, width, height));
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

} // namespace
