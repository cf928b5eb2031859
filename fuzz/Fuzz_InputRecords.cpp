// Keyboard and mouse records as they come from a peer or a replay. Byte 0
// chooses the record (modulo 4): 0 keyboard state records, 1 a mouse state
// record, 2 keyboard change lists, 3 mouse change lists. Change lists are a
// count, that many indices and then five-byte key records; the mouse's
// start with its x and y. Every question a game asks follows.

#include "fuzz/Fuzz_InputSources.h"
#include "fuzz/Fuzz_Support.h"
#include "input/Internal_KeyboardImp.h"
#include "input/Internal_MouseImp.h"

#include <cstring>
#include <vector>

namespace {

// One byte gives the index count, then up to that many index bytes follow, stopping early when
// input runs out; every whole record-sized block after that becomes a record, and a short tail is
// dropped. With five-byte records, bytes 02 10 11 followed by 12 more give indices 0x10 and 0x11,
// two records and two leftover bytes.
void ReadLists(Fuzz::Bytes& bytes, std::vector<unsigned char>& indices, std::vector<Input::KeyRecord>& records)
{
    const unsigned count = bytes.Byte();
    for (unsigned i = 0; i < count && bytes.RestSize() > 0; ++i)
        indices.push_back(bytes.Byte());
    while (bytes.RestSize() >= sizeof(Input::KeyRecord)) {
        Input::KeyRecord r;
        // memcpy copies the bytes without needing alignment; the Byte calls that follow move past
        // them.
        std::memcpy(&r, bytes.Rest(), sizeof r);
        for (std::size_t i = 0; i < sizeof r; ++i)
            bytes.Byte();
        records.push_back(r);
    }
}

void AskKeyboard(Input::KeyboardImp& keyboard)
{
    // Codes from -2 to 299 include values below 0 and above 255, so every query also sees codes
    // outside the usual key range.
    for (int code = -2; code < 300; ++code) {
        keyboard.IsPressed(code);
        keyboard.IsTriggered(code);
        keyboard.IsDown(code);
        keyboard.IsUp(code);
        keyboard.GetKeyAsChar(code);
    }
    int code = 0;
    keyboard.AnyKey();
    keyboard.GetPressed(code);
    keyboard.GetTriggered(code);
    void* state = nullptr;
    unsigned length = 0;
    keyboard.GetState(state, length);
    std::vector<unsigned char> indices;
    std::vector<Input::KeyRecord> records;
    // Reads the change lists back out after the state or lists have been set.
    keyboard.GetChangedKeys(indices, records);
}

void AskMouse(Input::MouseImp& mouse)
{
    int x = 0, y = 0;
    mouse.GetPosition(x, y);
    mouse.GetPosition();
    mouse.IsInWindow();
    mouse.IsMoved();
    mouse.IsCursorVisible();
    // Buttons -2 to 4 cover the three that FixedMouse reports plus invalid numbers on both sides.
    for (int b = -2; b < 5; ++b) {
        mouse.IsPressed(b);
        mouse.IsTriggered(b);
        mouse.IsDown(b);
        mouse.IsUp(b);
    }
    void* state = nullptr;
    unsigned length = 0;
    mouse.GetState(state, length);
    Input::MouseMotionRecord motion;
    std::vector<unsigned char> indices;
    std::vector<Input::KeyRecord> records;
    mouse.GetChangedButtons(motion, indices, records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::Bytes bytes(data, size);
    // For example, a first byte of 6 gives kind 2, the keyboard change lists.
    const unsigned kind = bytes.Byte() % 4;
    Fuzz::FixedKeyboard keys;
    Fuzz::FixedMouse cursor;
    int window = 0;
    switch (kind) {
    case 0: {
        Input::KeyboardImp keyboard(Input::KeyboardImp::NETWORK, &keys);
        // Hands over the whole remaining input as a network state record, whatever its length,
        // before Poll.
        keyboard.SetState(bytes.Rest(), static_cast<unsigned>(bytes.RestSize()));
        keyboard.Poll();
        AskKeyboard(keyboard);
        break;
    }
    case 1: {
        Input::MouseImp mouse(Input::MouseImp::NETWORK, &cursor);
        mouse.SetState(bytes.Rest(), static_cast<unsigned>(bytes.RestSize()));
        mouse.Poll();
        AskMouse(mouse);
        break;
    }
    case 2: {
        std::vector<unsigned char> indices;
        std::vector<Input::KeyRecord> records;
        ReadLists(bytes, indices, records);
        // The same lists go to a local and then a network keyboard, each built fresh over the
        // shared FixedKeyboard.
        for (int mode : {Input::KeyboardImp::LOCAL, Input::KeyboardImp::NETWORK}) {
            Input::KeyboardImp keyboard(mode, &keys);
            keyboard.SetChangedKeys(indices, records);
            AskKeyboard(keyboard);
        }
        break;
    }
    case 3: {
        Input::MouseMotionRecord motion{};
        std::int32_t position[2] = {};
        // Fills the eight bytes of two 32-bit coordinates one byte at a time, in host byte order.
        for (std::size_t i = 0; i < sizeof position; ++i)
            reinterpret_cast<unsigned char*>(position)[i] = bytes.Byte();
        motion.x = position[0];
        motion.y = position[1];
        std::vector<unsigned char> indices;
        std::vector<Input::KeyRecord> records;
        ReadLists(bytes, indices, records);
        for (int mode : {Input::MouseImp::LOCAL, Input::MouseImp::NETWORK}) {
            Input::MouseImp mouse(mode, &cursor);
            // Each mouse gets a window handle, because FixedMouse reports a client area only for a
            // non-null window.
            mouse.SetWindow(&window);
            mouse.SetChangedButtons(motion, indices, records);
            AskMouse(mouse);
        }
        break;
    }
    }
    return 0;
}
