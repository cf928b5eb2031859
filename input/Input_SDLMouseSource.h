#pragma once

#include "input/Input_MouseSource.h"

namespace Input {

// Cursor and buttons from SDL's global mouse state; the window handle is an
// SDL_Window*. Before SDL's video is up, the cursor rests at (0, 0) with no
// button held.
class SDLMouseSource : public MouseSource {
public:
    void ReadCursor(int& x, int& y) override;
    void MoveCursor(int x, int y) override;
    bool IsButtonHeld(int button) override;
    bool GetClientArea(WindowHandle window, int& left, int& top, int& width, int& height) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;
};

} // namespace Input
