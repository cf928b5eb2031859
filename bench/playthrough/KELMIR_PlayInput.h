#pragma once

#include "input/Input_KeyboardSource.h"
#include "input/Input_MouseSource.h"

// The keyboard and the mouse of a played game, set by a program instead of a
// person: keys and buttons are held or let go, the cursor is placed in window
// pixels (y down, as the system reports it). The window is 1024 x 768 at the
// screen's origin.
class PlayInput : public Input::KeyboardSource, public Input::MouseSource {
public:
    enum { Width = 1024, Height = 768 };

    PlayInput();
    // Becomes the game's keyboard and mouse until destroyed.
    void Install();
    ~PlayInput() override;

    void Hold(int engineKey, bool down);
    void HoldButton(int button, bool down) { m_buttons[button] = down; }
    void PlaceCursor(int x, int y);
    void ReleaseAll();

    void ReadKeys(unsigned char held[256]) override;
    bool IsCapsLockOn() override { return false; }
    bool IsNumLockOn() override { return true; }
    void ReadCursor(int& x, int& y) override;
    void MoveCursor(int x, int y) override { PlaceCursor(x, y); }
    bool IsButtonHeld(int button) override { return button >= 0 && button < 3 && m_buttons[button]; }
    bool GetClientArea(Input::WindowHandle, int& left, int& top, int& width, int& height) override;
    void ShowCursor(bool) override {}
    bool IsCursorVisible() override { return false; }

private:
    unsigned char m_keys[256];
    bool m_buttons[3];
    int m_x, m_y;
    bool m_installed;
};
