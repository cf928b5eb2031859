#pragma once

#include "input/Input_KeyboardSource.h"

union SDL_Event;

namespace Input {

// Keys from SDL's keyboard and mouse state, through the scancode table.
// Before SDL's video is up, no key is held. A key that went down since the
// last read counts as held in this read even when it is up again, so a
// press and release between two frames is not lost.
class SDLKeyboardSource : public KeyboardSource {
public:
    SDLKeyboardSource();
    ~SDLKeyboardSource() override;
    SDLKeyboardSource(const SDLKeyboardSource&) = delete;
    SDLKeyboardSource& operator=(const SDLKeyboardSource&) = delete;

    void ReadKeys(unsigned char held[256]) override;
    bool IsCapsLockOn() override;
    bool IsNumLockOn() override;

    // SDL's count of scancodes.
    static constexpr int SCANCODES = 512;

private:
    static int WatchEvent(void* source, SDL_Event* event);

    // Scancodes that went down since the last read; only the thread that
    // pumps SDL's events writes them, and it is the one that reads keys.
    unsigned char m_wentDown[SCANCODES];
};

} // namespace Input
