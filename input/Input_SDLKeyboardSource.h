#pragma once

#include "input/Input_KeyboardSource.h"

namespace Input {

// Keys from SDL's keyboard and mouse state, through the scancode table.
// Before SDL's video is up, no key is held.
class SDLKeyboardSource : public KeyboardSource {
public:
    void ReadKeys(unsigned char held[256]) override;
    bool IsCapsLockOn() override;
    bool IsNumLockOn() override;
};

} // namespace Input
