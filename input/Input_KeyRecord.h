#pragma once

#include <cstddef>
#include <cstdint>

namespace Input {

// The five flags that keys and mouse buttons share (each 0 or 1).
struct KeyRecord {
    unsigned char pressed;    // held
    unsigned char triggered;  // went down at this poll
    unsigned char latch;      // already held at an earlier poll
    unsigned char down;       // went down at this poll
    unsigned char up;         // released at this poll
};
static_assert(sizeof(KeyRecord) == 5, "key records are five bytes");

// One key as it crosses the network: 12 bytes, little-endian.
struct KeyStateRecord {
    KeyRecord flags;
    unsigned char zero[3];
    std::uint32_t index;  // virtual-key index
};
static_assert(sizeof(KeyStateRecord) == 12, "key state records are twelve bytes");
static_assert(offsetof(KeyStateRecord, index) == 8, "index at offset 8");

} // namespace Input
