#pragma once

#include "input/Input_KeyboardSource.h"
#include "input/Input_MouseSource.h"

#include <cstring>

// Keys and toggles set by the test.
class FakeKeyboardSource : public Input::KeyboardSource {
public:
    unsigned char held[256] = {};
    bool caps = false;
    bool num = false;

    void ReadKeys(unsigned char out[256]) override { std::memcpy(out, held, 256); }
    bool IsCapsLockOn() override { return caps; }
    bool IsNumLockOn() override { return num; }
    void ReleaseAll() { std::memset(held, 0, sizeof held); }
};

// A cursor on a virtual screen with one window whose client area is set by
// the test.
class FakeMouseSource : public Input::MouseSource {
public:
    int x = 0, y = 0;
    bool buttons[3] = {};
    int left = 100, top = 50, width = 1024, height = 768;
    bool visible = true;
    int moves = 0;

    void ReadCursor(int& ox, int& oy) override
    {
        ox = x;
        oy = y;
    }
    void MoveCursor(int nx, int ny) override
    {
        x = nx;
        y = ny;
        ++moves;
    }
    bool IsButtonHeld(int b) override { return b >= 0 && b < 3 && buttons[b]; }
    bool GetClientArea(Input::WindowHandle window, int& l, int& t, int& w, int& h) override
    {
        if (!window)
            return false;
        l = left;
        t = top;
        w = width;
        h = height;
        return true;
    }
    void ShowCursor(bool show) override { visible = show; }
    bool IsCursorVisible() override { return visible; }

    // Places the cursor at a client pixel (y down).
    void AtClient(int cx, int cy)
    {
        x = left + cx;
        y = top + cy;
    }
};
