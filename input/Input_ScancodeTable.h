#pragma once

#include <cstdint>

namespace Input {

// Mouse-button bits as SDL reports them (SDL_BUTTON_LMASK and the others).
constexpr std::uint32_t MOUSE_LEFT_BIT = 1u << 0;
constexpr std::uint32_t MOUSE_MIDDLE_BIT = 1u << 1;
constexpr std::uint32_t MOUSE_RIGHT_BIT = 1u << 2;
constexpr std::uint32_t MOUSE_X1_BIT = 1u << 3;
constexpr std::uint32_t MOUSE_X2_BIT = 1u << 4;

// The virtual key of an SDL scancode, 0 when it has none. With Num Lock off
// the keypad's digits and point act as the navigation keys printed on them.
unsigned char ScancodeToVirtualKey(int scancode, bool numLock);

// Builds the 256 virtual-key states from SDL's scancode states and mouse
// buttons: mouse buttons fill their virtual keys, and the generic Shift, Ctrl
// and Alt keys are held when either side is.
void VirtualKeyStates(const std::uint8_t* scancodes, int count, std::uint32_t mouseButtons,
                      bool numLock, unsigned char held[256]);

} // namespace Input
