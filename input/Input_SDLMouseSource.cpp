#include "input/Input_SDLMouseSource.h"

#include <SDL.h>

namespace Input {

namespace {
SDLMouseSource& DefaultSource()
{
    static SDLMouseSource source;
    return source;
}
MouseSource* g_source = nullptr;

bool VideoUp()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}
} // namespace

MouseSource& GetMouseSource()
{
    return g_source ? *g_source : DefaultSource();
}

void SetMouseSource(MouseSource* source)
{
    g_source = source;
}

SDLMouseSource::~SDLMouseSource()
{
    if (SDL_WasInit(SDL_INIT_EVENTS))
        SDL_DelEventWatch(&SDLMouseSource::WatchEvent, this);
}

// Sees every button event as SDL queues it, whoever takes it off the queue.
int SDLMouseSource::WatchEvent(void* source, SDL_Event* event)
{
    if (event->type == SDL_MOUSEBUTTONDOWN) {
        const int b = event->button.button == SDL_BUTTON_LEFT     ? 0
                      : event->button.button == SDL_BUTTON_MIDDLE ? 1
                      : event->button.button == SDL_BUTTON_RIGHT  ? 2
                                                                  : -1;
        if (b >= 0)
            static_cast<SDLMouseSource*>(source)->m_wentDown[b] = true;
    }
    return 0;
}

void SDLMouseSource::ReadCursor(int& x, int& y)
{
    x = 0;
    y = 0;
    if (!VideoUp())
        return;
    // SDL forgets its watchers when its events stop; installing again on
    // every read keeps this one across restarts and never twice. A poll reads
    // the cursor before the buttons.
    SDL_DelEventWatch(&SDLMouseSource::WatchEvent, this);
    SDL_AddEventWatch(&SDLMouseSource::WatchEvent, this);
    SDL_GetGlobalMouseState(&x, &y);
    // SDL refreshes its global cursor only on raw device motion, which a
    // pointer moved by other means (another program, a remote desktop, XTEST)
    // never sends; over one of our windows its own state follows every motion.
    if (SDL_Window* focus = SDL_GetMouseFocus()) {
        int localX = 0, localY = 0, left = 0, top = 0;
        SDL_GetMouseState(&localX, &localY);
        SDL_GetWindowPosition(focus, &left, &top);
        x = left + localX;
        y = top + localY;
    }
}

void SDLMouseSource::MoveCursor(int x, int y)
{
    if (VideoUp())
        SDL_WarpMouseGlobal(x, y);
}

bool SDLMouseSource::IsButtonHeld(int button)
{
    if (!VideoUp())
        return false;
    static const Uint32 masks[3] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK, SDL_BUTTON_RMASK};
    if (button < 0 || button > 2)
        return false;
    const bool wentDown = m_wentDown[button];
    m_wentDown[button] = false;
    return wentDown || (SDL_GetGlobalMouseState(nullptr, nullptr) & masks[button]) != 0;
}

bool SDLMouseSource::GetClientArea(WindowHandle window, int& left, int& top, int& width,
                                   int& height)
{
    if (!window || !VideoUp())
        return false;
    SDL_Window* w = static_cast<SDL_Window*>(window);
    SDL_GetWindowPosition(w, &left, &top);
    SDL_GetWindowSize(w, &width, &height);
    return width > 0 && height > 0;
}

void SDLMouseSource::ShowCursor(bool show)
{
    if (VideoUp())
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool SDLMouseSource::IsCursorVisible()
{
    return VideoUp() && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

} // namespace Input
