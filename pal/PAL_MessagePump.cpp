#include "pal/PAL_MessagePump.h"

#include "pal/PAL_Video.h"

#include <SDL.h>

namespace PAL {

namespace {
WindowEventHandler g_windowEvents = nullptr;
}

void SetWindowEventHandler(WindowEventHandler handler) { g_windowEvents = handler; }

bool PumpMessages()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT)
            return false;
        if (event.type == SDL_WINDOWEVENT && g_windowEvents)
            g_windowEvents(&event.window);
    }
    return true;
}

void PostQuit()
{
    if (!InitEvents())
        return;
    // Closing the window posts a quit and so may its close handler: one
    // waiting quit is enough, a second would end the next loop at once.
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
        return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

} // namespace PAL
