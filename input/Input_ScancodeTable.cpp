/*
 * Translates SDL scancodes into the 256-entry virtual-key space and builds a full held-key array
 * from SDL's keyboard and mouse state. A table built on first use covers most keys. The keypad
 * digits and point are looked up separately because their key depends on Num Lock.
 * VirtualKeyStates runs every scancode through ScancodeToVirtualKey, then overlays the mouse
 * buttons and the side-less modifiers.
 */
#include "input/Input_ScancodeTable.h"

#include <SDL.h>

#include <cstring>

namespace Input {

// These asserts keep the header's bits equal to SDL's masks, so a button mask from SDL can be
// tested with them as it is.
static_assert(MOUSE_LEFT_BIT == SDL_BUTTON_LMASK, "left button bit");
static_assert(MOUSE_MIDDLE_BIT == SDL_BUTTON_MMASK, "middle button bit");
static_assert(MOUSE_RIGHT_BIT == SDL_BUTTON_RMASK, "right button bit");
static_assert(MOUSE_X1_BIT == SDL_BUTTON_X1MASK, "first extra button bit");
static_assert(MOUSE_X2_BIT == SDL_BUTTON_X2MASK, "second extra button bit");

namespace {

struct Mapping {
    SDL_Scancode scancode;
    unsigned char vk;
};

// Keys by their position on a US layout, as the virtual keys name them.
const Mapping kMappings[] = {
    {SDL_SCANCODE_RETURN, 0x0D}, {SDL_SCANCODE_ESCAPE, 0x1B}, {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09}, {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_MINUS, 0xBD}, {SDL_SCANCODE_EQUALS, 0xBB}, {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_NONUSHASH, 0xDC}, {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_GRAVE, 0xC0}, {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_PERIOD, 0xBE}, {SDL_SCANCODE_SLASH, 0xBF}, {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C}, {SDL_SCANCODE_SCROLLLOCK, 0x91}, {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_INSERT, 0x2D}, {SDL_SCANCODE_HOME, 0x24}, {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_DELETE, 0x2E}, {SDL_SCANCODE_END, 0x23}, {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_RIGHT, 0x27}, {SDL_SCANCODE_LEFT, 0x25}, {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_UP, 0x26}, {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F}, {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_MINUS, 0x6D}, {SDL_SCANCODE_KP_PLUS, 0x6B}, {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_KP_COMMA, 0x6C}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    {SDL_SCANCODE_APPLICATION, 0x5D}, {SDL_SCANCODE_EXECUTE, 0x2B}, {SDL_SCANCODE_HELP, 0x2F},
    {SDL_SCANCODE_SELECT, 0x29}, {SDL_SCANCODE_CANCEL, 0x03}, {SDL_SCANCODE_CLEAR, 0x0C},
    {SDL_SCANCODE_CRSEL, 0xF7}, {SDL_SCANCODE_EXSEL, 0xF8},
    {SDL_SCANCODE_LANG1, 0x15}, {SDL_SCANCODE_LANG2, 0x19},
    {SDL_SCANCODE_MUTE, 0xAD}, {SDL_SCANCODE_VOLUMEDOWN, 0xAE}, {SDL_SCANCODE_VOLUMEUP, 0xAF},
    {SDL_SCANCODE_LCTRL, 0xA2}, {SDL_SCANCODE_LSHIFT, 0xA0}, {SDL_SCANCODE_LALT, 0xA4},
    {SDL_SCANCODE_LGUI, 0x5B}, {SDL_SCANCODE_RCTRL, 0xA3}, {SDL_SCANCODE_RSHIFT, 0xA1},
    {SDL_SCANCODE_RALT, 0xA5}, {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_AUDIONEXT, 0xB0}, {SDL_SCANCODE_AUDIOPREV, 0xB1},
    {SDL_SCANCODE_AUDIOSTOP, 0xB2}, {SDL_SCANCODE_AUDIOPLAY, 0xB3},
    {SDL_SCANCODE_AUDIOMUTE, 0xAD}, {SDL_SCANCODE_MEDIASELECT, 0xB5},
    {SDL_SCANCODE_MAIL, 0xB4}, {SDL_SCANCODE_COMPUTER, 0xB6}, {SDL_SCANCODE_CALCULATOR, 0xB7},
    {SDL_SCANCODE_AC_BACK, 0xA6}, {SDL_SCANCODE_AC_FORWARD, 0xA7},
    {SDL_SCANCODE_AC_REFRESH, 0xA8}, {SDL_SCANCODE_AC_STOP, 0xA9},
    {SDL_SCANCODE_AC_SEARCH, 0xAA}, {SDL_SCANCODE_AC_BOOKMARKS, 0xAB},
    {SDL_SCANCODE_AC_HOME, 0xAC}, {SDL_SCANCODE_SLEEP, 0x5F},
};

// Keypad 0..9 and point: with Num Lock on, and with it off.
const Mapping kKeypad[] = {
    {SDL_SCANCODE_KP_0, 0x60}, {SDL_SCANCODE_KP_1, 0x61}, {SDL_SCANCODE_KP_2, 0x62},
    {SDL_SCANCODE_KP_3, 0x63}, {SDL_SCANCODE_KP_4, 0x64}, {SDL_SCANCODE_KP_5, 0x65},
    {SDL_SCANCODE_KP_6, 0x66}, {SDL_SCANCODE_KP_7, 0x67}, {SDL_SCANCODE_KP_8, 0x68},
    {SDL_SCANCODE_KP_9, 0x69}, {SDL_SCANCODE_KP_PERIOD, 0x6E},
};
// Parallel to kKeypad by index: entry i is the key kKeypad[i] gives with Num Lock off, so both
// arrays must keep the same order and length. For example, KP_0 gives 0x2D, the value kMappings
// gives Insert.
const unsigned char kKeypadNavigation[] = {
    0x2D, 0x23, 0x28, 0x22, 0x25, 0x0C, 0x27, 0x24, 0x26, 0x21, 0x2E,
};

struct Table {
    unsigned char vk[SDL_NUM_SCANCODES];
    // Zero marks a scancode with no virtual key. Letters, digits and function keys are filled by
    // ranges, since SDL numbers them consecutively. kMappings is applied last, so an entry there
    // overrides a range. Several scancodes may share one key, such as Return and keypad Enter.
    Table()
    {
        std::memset(vk, 0, sizeof vk);
        for (int i = 0; i < 26; ++i)
            vk[SDL_SCANCODE_A + i] = static_cast<unsigned char>(0x41 + i);
        for (int i = 0; i < 9; ++i)
            vk[SDL_SCANCODE_1 + i] = static_cast<unsigned char>(0x31 + i);
        // SDL orders 0 after 9, so it is set apart from the loop above.
        vk[SDL_SCANCODE_0] = 0x30;
        for (int i = 0; i < 12; ++i) {
            vk[SDL_SCANCODE_F1 + i] = static_cast<unsigned char>(0x70 + i);
            // F13 onward sits apart from F1..F12 in SDL's numbering, so each block is offset from
            // its own start.
            vk[SDL_SCANCODE_F13 + i] = static_cast<unsigned char>(0x7C + i);
        }
        for (const Mapping& m : kMappings)
            vk[m.scancode] = m.vk;
    }
};

const Table& GetTable()
{
    // Built once, on the first call, as a function-local static.
    static const Table table;
    return table;
}

} // namespace

unsigned char ScancodeToVirtualKey(int scancode, bool numLock)
{
    // Out-of-range codes return 0 before the table is indexed, so a count larger than SDL's in
    // VirtualKeyStates stays within bounds.
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    // The keypad is searched before the table, which has no keypad-digit entries. With Num Lock
    // off, KP_4 (index 4) gives kKeypadNavigation[4], 0x25, the key kMappings gives Left.
    for (std::size_t i = 0; i < sizeof kKeypad / sizeof kKeypad[0]; ++i) {
        if (kKeypad[i].scancode == scancode)
            return numLock ? kKeypad[i].vk : kKeypadNavigation[i];
    }
    return GetTable().vk[scancode];
}

void VirtualKeyStates(const std::uint8_t* scancodes, int count, std::uint32_t mouseButtons,
                      bool numLock, unsigned char held[256])
{
    // Everything starts released; a null scancode array leaves only the mouse buttons to set.
    std::memset(held, 0, 256);
    for (int s = 0; scancodes && s < count; ++s) {
        if (scancodes[s]) {
            unsigned char vk = ScancodeToVirtualKey(s, numLock);
            if (vk)
                held[vk] = 1;
        }
    }
    // Mouse buttons are written after the scancode loop and overwrite whatever a scancode mapped
    // to these slots.
    held[0x01] = (mouseButtons & MOUSE_LEFT_BIT) ? 1 : 0;
    held[0x02] = (mouseButtons & MOUSE_RIGHT_BIT) ? 1 : 0;
    held[0x04] = (mouseButtons & MOUSE_MIDDLE_BIT) ? 1 : 0;
    held[0x05] = (mouseButtons & MOUSE_X1_BIT) ? 1 : 0;
    held[0x06] = (mouseButtons & MOUSE_X2_BIT) ? 1 : 0;
    // The generic modifiers come last because they read the sided keys the loop has just set. Left
    // or right Shift (0xA0 and 0xA1 in kMappings) holds 0x10, and Ctrl and Alt work the same way.
    held[0x10] = (held[0xA0] | held[0xA1]) ? 1 : 0;
    held[0x11] = (held[0xA2] | held[0xA3]) ? 1 : 0;
    held[0x12] = (held[0xA4] | held[0xA5]) ? 1 : 0;
}

} // namespace Input
