/*
 * Chooses the keyboard source and reads keys from SDL. An installed source wins; otherwise a
 * function-local SDL source, made on first use, is used. That source watches key-down events into
 * m_wentDown. On each read it merges those marks with SDL's current key state, clears them, and
 * passes the merged scancodes, mouse buttons and Num Lock state to VirtualKeyStates to fill the
 * 256 slots.
 */
#include "input/Input_SDLKeyboardSource.h"

#include "input/Input_ScancodeTable.h"

#include <SDL.h>

#include <algorithm>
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

static_assert(SDLKeyboardSource::SCANCODES == SDL_NUM_SCANCODES, "scancode count");

SDLKeyboardSource::SDLKeyboardSource()
{
    std::memset(m_wentDown, 0, sizeof m_wentDown);
}

SDLKeyboardSource::~SDLKeyboardSource()
{
    // The watcher is removed only while SDL's events are up; at program exit SDL may already be
    // shut down.
    if (SDL_WasInit(SDL_INIT_EVENTS))
        SDL_DelEventWatch(&SDLKeyboardSource::WatchEvent, this);
}

// Sees every key event as SDL queues it, whoever takes it off the queue.
int SDLKeyboardSource::WatchEvent(void* source, SDL_Event* event)
{
    // Repeats are skipped, so only first presses are marked; out-of-range scancodes are dropped.
    if (event->type == SDL_KEYDOWN && !event->key.repeat) {
        const int scancode = event->key.keysym.scancode;
        if (scancode >= 0 && scancode < SCANCODES)
            static_cast<SDLKeyboardSource*>(source)->m_wentDown[scancode] = 1;
    }
    return 0;
}

void SDLKeyboardSource::ReadKeys(unsigned char held[256])
{
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // Before video is up, every key reads as released, and any marks wait for a later read.
        std::memset(held, 0, 256);
        return;
    }
    // SDL forgets its watchers when its events stop; installing again on
    // every read keeps this one across restarts and never twice.
    SDL_DelEventWatch(&SDLKeyboardSource::WatchEvent, this);
    SDL_AddEventWatch(&SDLKeyboardSource::WatchEvent, this);
    // Pumping runs pending events through the watcher, so the marks are set before the merge.
    SDL_PumpEvents();
    int count = 0;
    const Uint8* states = SDL_GetKeyboardState(&count);
    Uint8 merged[SCANCODES] = {};
    // SDL's array may be shorter; the entries past count stay 0.
    count = std::min(count, static_cast<int>(SCANCODES));
    for (int i = 0; i < count; ++i)
        merged[i] = states[i] | m_wentDown[i];
    // Clearing after every read makes a quick press count in exactly one read.
    std::memset(m_wentDown, 0, sizeof m_wentDown);
    Uint32 buttons = SDL_GetGlobalMouseState(nullptr, nullptr);
    VirtualKeyStates(merged, count, buttons, IsNumLockOn(), held);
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
