/*
 * Checks the two functions that turn SDL scancode data into the 256-entry virtual-key space the
 * input code uses. One maps a single scancode, with a num-lock flag, to a key value. The other
 * fills a held-state array from the whole scancode array plus a mouse-button bit mask. Both are
 * pure lookups, so the tests feed them hand-built inputs and compare the output with fixed values.
 */
#include "input/Input_ScancodeTable.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Keypad keys depend on the num-lock flag: with it SDL_SCANCODE_KP_0 gives 0x60, without it 0x2D.
// KP_8 without num lock gives 0x26, the same value as SDL_SCANCODE_UP, while the keypad operators
// map the same either way. SDL_SCANCODE_UNKNOWN, -1 and SDL_NUM_SCANCODES all give 0, so
// out-of-range input yields no key.
TEST(ScancodeTable, KeysMapByPosition)
{
    const struct {
        int scancode;
        bool numLock;
        int vk;
    } cases[] = {
        {SDL_SCANCODE_A, false, 0x41},       {SDL_SCANCODE_K, false, 0x4B},
        {SDL_SCANCODE_Z, false, 0x5A},       {SDL_SCANCODE_0, false, 0x30},
        {SDL_SCANCODE_1, false, 0x31},       {SDL_SCANCODE_9, false, 0x39},
        {SDL_SCANCODE_F1, false, 0x70},      {SDL_SCANCODE_F12, false, 0x7B},
        {SDL_SCANCODE_F13, false, 0x7C},     {SDL_SCANCODE_F24, false, 0x87},
        {SDL_SCANCODE_ESCAPE, false, 0x1B},  {SDL_SCANCODE_RETURN, false, 0x0D},
        {SDL_SCANCODE_KP_ENTER, true, 0x0D}, {SDL_SCANCODE_SPACE, false, 0x20},
        {SDL_SCANCODE_LEFT, false, 0x25},    {SDL_SCANCODE_UP, false, 0x26},
        {SDL_SCANCODE_RIGHT, false, 0x27},   {SDL_SCANCODE_DOWN, false, 0x28},
        {SDL_SCANCODE_SEMICOLON, false, 0xBA}, {SDL_SCANCODE_EQUALS, false, 0xBB},
        {SDL_SCANCODE_COMMA, false, 0xBC},   {SDL_SCANCODE_MINUS, false, 0xBD},
        {SDL_SCANCODE_PERIOD, false, 0xBE},  {SDL_SCANCODE_SLASH, false, 0xBF},
        {SDL_SCANCODE_GRAVE, false, 0xC0},   {SDL_SCANCODE_LEFTBRACKET, false, 0xDB},
        {SDL_SCANCODE_BACKSLASH, false, 0xDC}, {SDL_SCANCODE_RIGHTBRACKET, false, 0xDD},
        {SDL_SCANCODE_APOSTROPHE, false, 0xDE}, {SDL_SCANCODE_LSHIFT, false, 0xA0},
        {SDL_SCANCODE_RSHIFT, false, 0xA1},  {SDL_SCANCODE_LCTRL, false, 0xA2},
        {SDL_SCANCODE_RALT, false, 0xA5},    {SDL_SCANCODE_KP_0, true, 0x60},
        {SDL_SCANCODE_KP_9, true, 0x69},     {SDL_SCANCODE_KP_PERIOD, true, 0x6E},
        {SDL_SCANCODE_KP_0, false, 0x2D},    {SDL_SCANCODE_KP_8, false, 0x26},
        {SDL_SCANCODE_KP_5, false, 0x0C},    {SDL_SCANCODE_KP_PERIOD, false, 0x2E},
        {SDL_SCANCODE_KP_PLUS, false, 0x6B}, {SDL_SCANCODE_KP_MULTIPLY, false, 0x6A},
        {SDL_SCANCODE_NUMLOCKCLEAR, false, 0x90}, {SDL_SCANCODE_UNKNOWN, false, 0},
        {-1, false, 0},                      {SDL_NUM_SCANCODES, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Input::ScancodeToVirtualKey(c.scancode, c.numLock), c.vk)
            << "scancode " << c.scancode << " num lock " << c.numLock;
}

TEST(ScancodeTable, StatesFillMouseButtonsAndGenericModifiers)
{
    // Sized to SDL_NUM_SCANCODES so every scancode index exists; only right Shift, left Ctrl and A
    // are set.
    std::vector<std::uint8_t> scancodes(SDL_NUM_SCANCODES, 0);
    // Held sided modifiers also set the generic entries, which is why the expected list has 0x10
    // and 0x11 beside 0xA1 and 0xA2.
    scancodes[SDL_SCANCODE_RSHIFT] = 1;
    scancodes[SDL_SCANCODE_LCTRL] = 1;
    scancodes[SDL_SCANCODE_A] = 1;
    unsigned char held[256];
    Input::VirtualKeyStates(scancodes.data(), static_cast<int>(scancodes.size()),
                            Input::MOUSE_LEFT_BIT | Input::MOUSE_MIDDLE_BIT | Input::MOUSE_X2_BIT,
                            true, held);
    // Collects the nonzero indices in ascending order, so the comparison checks both which entries
    // are set and that no other entry is.
    std::vector<int> on;
    for (int i = 0; i < 256; ++i) {
        if (held[i])
            on.push_back(i);
    }
    // left, middle, X2, Shift, Ctrl, 'A', right Shift, left Ctrl
    EXPECT_EQ(on, (std::vector<int>{0x01, 0x04, 0x06, 0x10, 0x11, 0x41, 0xA1, 0xA2}));

    // A null array with count 0 reads no keys. The expected list holds only the two mouse values,
    // which shows the whole 256-byte array is rewritten and the first call's entries are gone.
    Input::VirtualKeyStates(nullptr, 0, Input::MOUSE_RIGHT_BIT | Input::MOUSE_X1_BIT, false, held);
    on.clear();
    for (int i = 0; i < 256; ++i) {
        if (held[i])
            on.push_back(i);
    }
    EXPECT_EQ(on, (std::vector<int>{0x02, 0x05}));
}

} // namespace
