#pragma once

#include "input/Input_KeyboardSource.h"
#include "input/Input_MouseSource.h"

#include <cstring>

namespace Fuzz {

// Keys set by the caller, instead of the real keyboard.
class FixedKeyboard : public Input::KeyboardSource {
public:
    unsigned char held[256] = {};
    void ReadKeys(unsigned char out[256]) override { std::memcpy(out, held, 256); }
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return false; }
};

// A cursor and buttons set by the caller, over a 640 x 480 client area at
// the screen's corner.
class FixedMouse : public Input::MouseSource {
public:
    int x = 120, y = 80;
    bool buttons[3] = {};
    void ReadCursor(int& ox, int& oy) override
    {
        ox = x;
        oy = y;
    }
    void MoveCursor(int nx, int ny) override
    {
        x = nx;
        y = ny;
    }
    bool IsButtonHeld(int b) override { return b >= 0 && b < 3 && buttons[b]; }
    bool GetClientArea(Input::WindowHandle window, int& l, int& t, int& w, int& h) override
    {
        l = 0;
        t = 0;
        w = 640;
        h = 480;
        return window != nullptr;
    }
    void ShowCursor(bool) override {}
    bool IsCursorVisible() override { return true; }
};

} // namespace Fuzz
