#pragma once

#include "input/Input_MouseSource.h"

union SDL_Event;

namespace Input {

// Cursor and buttons from SDL's mouse state (its per-window state while the
// cursor is over one of our windows, else its global one); the window handle is an
// SDL_Window*. Before SDL's video is up, the cursor rests at (0, 0) with no
// button held. A button that went down since it was last read counts as
// held in this read even when it is up again, so a quick click between two
// frames is not lost.
class SDLMouseSource : public MouseSource {
public:
    SDLMouseSource() = default;
    ~SDLMouseSource() override;
    SDLMouseSource(const SDLMouseSource&) = delete;
    SDLMouseSource& operator=(const SDLMouseSource&) = delete;

    void ReadCursor(int& x, int& y) override;
    void MoveCursor(int x, int y) override;
    bool IsButtonHeld(int button) override;
    bool GetClientArea(WindowHandle window, int& left, int& top, int& width, int& height) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;

private:
    static int WatchEvent(void* source, SDL_Event* event);

    // Buttons (left, middle, right) that went down since they were last
    // read; written by the thread that pumps SDL's events, which reads them.
    bool m_wentDown[3] = {false, false, false};
};

} // namespace Input
