#include "pal/PAL_Video.h"

#include <SDL.h>

#include <cstdlib>

namespace PAL {

namespace {
void SetHints()
{
    // Closing the window is the program's decision (close callback and
    // quit message), not SDL's.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window class name the window manager sees.
    setenv("SDL_VIDEO_X11_WMCLASS", "QUILL3DRenderingWindow", 0);
}
} // namespace

bool InitEvents()
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        return true;
    SetHints();
    return SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
}

bool InitVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    SetHints();
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace PAL
