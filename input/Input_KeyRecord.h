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

// One poll of a key or button: sets the flags from whether it is held now.
// True when it belongs in the poll's change lists (held, or released at this
// poll).
inline bool UpdateKeyRecord(KeyRecord& r, bool held)
{
    r.pressed = held ? 1 : 0;
    if (held) {
        const unsigned char first = r.latch ? 0 : 1;
        r.latch = 1;
        r.triggered = first;
        r.down = first;
        return true;
    }
    r.up = r.latch;
    r.latch = 0;
    r.triggered = 0;
    r.down = 0;
    return r.up != 0;
}

// One key as it crosses the network: 12 bytes, little-endian.
struct KeyStateRecord {
    KeyRecord flags;
    unsigned char zero[3];
    std::uint32_t index;  // virtual-key index
};
static_assert(sizeof(KeyStateRecord) == 12, "key state records are twelve bytes");
static_assert(offsetof(KeyStateRecord, index) == 8, "index at offset 8");

} // namespace Input
