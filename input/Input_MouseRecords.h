#pragma once

#include "input/Input_KeyRecord.h"

#include <cstddef>
#include <cstdint>

namespace Input {

// A mouse as it crosses the network: 28 bytes, little-endian.
struct MouseStateRecord {
    KeyRecord buttons[3];  // left, middle, right
    unsigned char padding1;
    std::int32_t x;  // client pixels from the left
    std::int32_t y;  // client pixels from the bottom
    unsigned char inWindow;
    unsigned char moved;
    unsigned char cursorVisible;
    unsigned char padding2;
};
static_assert(sizeof(MouseStateRecord) == 28, "mouse state records are 28 bytes");
static_assert(offsetof(MouseStateRecord, x) == 16, "x at offset 16");
static_assert(offsetof(MouseStateRecord, y) == 20, "y at offset 20");
static_assert(offsetof(MouseStateRecord, inWindow) == 24, "flags at offset 24");

// The position part of the mouse's change lists; screen pixels.
struct MouseMotionRecord {
    std::int32_t previousX;
    std::int32_t previousY;
    bool moved;
    std::int32_t x;
    std::int32_t y;
};

} // namespace Input
