#include "input/Input_SDLKeyboardSource.h"

#include "input/Input_ScancodeTable.h"

#include <SDL.h>

#include <cstring>

namespace Input {

namespace {
SDLKeyboardSource& DefaultSource()
{
    static SDLKeyboardSource source;
    return source;
}
KeyboardSource* g_source = nullptr;
} // namespace

KeyboardSource& GetKeyboardSource()
{
    return g_source ? *g_source : DefaultSource();
}

void SetKeyboardSource(KeyboardSource* source)
{
    g_source = source;
}

void SDLKeyboardSource::ReadKeys(unsigned char held[256])
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        std::memset(held, 0, 256);
        return;
    }
    SDL_PumpEvents();
    int count = 0;
    const Uint8* states = SDL_GetKeyboardState(&count);
    Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    VirtualKeyStates(states, count, buttons, IsNumLockOn(), held);
}

bool SDLKeyboardSource::IsCapsLockOn()
{
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool SDLKeyboardSource::IsNumLockOn()
{
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

} // namespace Input
