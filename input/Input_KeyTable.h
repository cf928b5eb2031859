#pragma once

namespace Input {

// Engine key codes run from 0 to KEY_CODE_COUNT - 1.
constexpr int KEY_CODE_COUNT = 196;

// Engine key code to virtual-key code.
extern const unsigned char KeyTable[KEY_CODE_COUNT];

// The virtual key of an engine key code, or -1 for a code that does not exist.
int KeyCodeToVirtualKey(int code);

} // namespace Input
