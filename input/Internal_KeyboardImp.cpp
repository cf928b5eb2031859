/*
 * Implements keyboards that either poll a KeyboardSource (LOCAL) or only take state handed to them
 * (NETWORK). Poll feeds each virtual key's held flag through UpdateKeyRecord into a 256-record
 * table and lists the records that changed; GetChangedKeys and SetChangedKeys carry these to and
 * from replays. GetState and SetState carry the whole table between keyboards. Queries map engine
 * key codes to virtual keys, and after Reset polling waits until keys held across it are released.
 */
#include "input/Internal_KeyboardImp.h"

#include "input/Input_KeyTable.h"

#include <cstring>

namespace Input {

namespace {

// Set only by the latest CreateKeyboard; network keyboards are never registered. The destructor
// clears it only if it still points at the keyboard being destroyed.
Keyboard* g_localKeyboard = nullptr;

// Shared by every keyboard; valid until the next GetState.
KeyStateRecord g_stateBuffer[256];

// Indexed by digit: engine codes 43 to 52 are the digits 0 to 9, and with Shift, code 43 + d gives
// entry d.
const char kShiftedDigits[] = ")!@#$%^&*(";

struct Punctuation {
    char plain, shifted;
};
// Engine codes 155 to 165.
const Punctuation kPunctuation[] = {
    {';', ':'}, {'=', '+'}, {',', '<'}, {'-', '_'}, {'.', '>'}, {'/', '?'},
    {'`', '~'}, {'[', '{'}, {'\\', '|'}, {']', '}'}, {'\'', '"'},
};

} // namespace

Core::Pointer<Keyboard> CreateKeyboard()
{
    KeyboardImp* keyboard = new KeyboardImp(KeyboardImp::LOCAL);
    g_localKeyboard = keyboard;
    return Core::Pointer<Keyboard>(keyboard);
}

Keyboard* GetKeyboard()
{
    return g_localKeyboard;
}

Core::Pointer<Keyboard> CreateNetworkKeyboard()
{
    return Core::Pointer<Keyboard>(new KeyboardImp(KeyboardImp::NETWORK));
}

KeyboardImp::KeyboardImp(int mode_, KeyboardSource* source_)
    : mode(mode_), stopKey(22), resetPollCount(0), resetFlag(1), source(source_)
{
    std::memset(records, 0, sizeof records);
}

KeyboardImp::~KeyboardImp()
{
    // GetKeyboard must not hand out a keyboard that is gone.
    if (g_localKeyboard == this)
        g_localKeyboard = nullptr;
}

void KeyboardImp::PushToScript(lua_State* state)
{
    PushUserdata(state, this, "KeyboardImp");
}

int KeyboardImp::GetSize() const
{
    return static_cast<int>(sizeof(KeyboardImp));
}

KeyboardSource& KeyboardImp::Source()
{
    return source ? *source : GetKeyboardSource();
}

const KeyRecord* KeyboardImp::RecordOf(int code) const
{
    int vk = KeyCodeToVirtualKey(code);
    return vk < 0 ? nullptr : &records[vk];
}

void KeyboardImp::Poll()
{
    if (mode == NETWORK)
        return;

    unsigned char held[256];
    Source().ReadKeys(held);

    // While the wait lasts, each poll counts, and any held key makes the poll return before
    // records are touched. The wait ends on the first poll with nothing held. If a key is held
    // throughout, it ends on poll 121, which then passes that key to UpdateKeyRecord from cleared
    // records.
    if (resetFlag) {
        ++resetPollCount;
        if (resetPollCount <= RESET_POLL_LIMIT) {
            for (int i = 0; i < 255; ++i) {
                if (held[i])
                    return;
            }
        }
        resetFlag = 0;
        resetPollCount = 0;
    }

    // The change lists are rebuilt on every full poll, so they describe only the latest one.
    changedIndices.clear();
    changedRecords.clear();

    for (int i = 0; i < 255; ++i) {
        if (UpdateKeyRecord(records[i], held[i] != 0)) {
            changedIndices.push_back(static_cast<unsigned char>(i));
            changedRecords.push_back(records[i]);
        }
    }
}

bool KeyboardImp::IsPressed(int code)
{
    const KeyRecord* r = RecordOf(code);
    return r && r->pressed;
}

bool KeyboardImp::IsTriggered(int code)
{
    const KeyRecord* r = RecordOf(code);
    return r && r->triggered;
}

bool KeyboardImp::IsDown(int code)
{
    const KeyRecord* r = RecordOf(code);
    return r && r->down;
}

bool KeyboardImp::IsUp(int code)
{
    const KeyRecord* r = RecordOf(code);
    return r && r->up;
}

bool KeyboardImp::AnyKey()
{
    // Indices 0 to 5 are mouse buttons and Cancel.
    for (int i = 6; i < 256; ++i) {
        if (records[i].pressed)
            return true;
    }
    return false;
}

bool KeyboardImp::FirstKeyWith(unsigned char KeyRecord::*flag, int& code) const
{
    for (int k = 6; k < KEY_CODE_COUNT; ++k) {
        if (records[KeyTable[k]].*flag) {
            code = k;
            return true;
        }
    }
    return false;
}

bool KeyboardImp::GetPressed(int& code)
{
    return FirstKeyWith(&KeyRecord::pressed, code);
}

bool KeyboardImp::GetTriggered(int& code)
{
    return FirstKeyWith(&KeyRecord::triggered, code);
}

char KeyboardImp::GetKeyAsChar(int code)
{
    const bool shift = IsPressed(131) || IsPressed(132);
    switch (code) {
    case 7:
        return '\t';
    case 9:
        return '\n';
    case 27:
        return ' ';
    case 93:
        return '*';
    case 94:
        return '+';
    case 96:
        return '-';
    case 98:
        return '/';
    case 97:
        return Source().IsNumLockOn() ? '.' : 0;
    default:
        break;
    }
    // Code 45 gives '2' plain, or kShiftedDigits[2] with Shift.
    if (code >= 43 && code <= 52)
        return shift ? kShiftedDigits[code - 43] : static_cast<char>('0' + code - 43);
    if (code >= 53 && code <= 78) {
        // Caps Lock inverts Shift for letters: with Shift held and Caps Lock on, code 53 gives
        // 'a'.
        const bool upper = shift != Source().IsCapsLockOn();
        return static_cast<char>((upper ? 'A' : 'a') + code - 53);
    }
    // Keypad digits and point (code 97) only type with Num Lock on; otherwise they give 0, as any
    // code without a character does.
    if (code >= 83 && code <= 92)
        return Source().IsNumLockOn() ? static_cast<char>('0' + code - 83) : 0;
    if (code >= 155 && code <= 165) {
        const Punctuation& p = kPunctuation[code - 155];
        return shift ? p.shifted : p.plain;
    }
    return 0;
}

void KeyboardImp::Reset()
{
    std::memset(records, 0, sizeof records);
    resetFlag = 1;
}

void KeyboardImp::EndReset()
{
    resetFlag = 0;
    resetPollCount = 0;
}

void KeyboardImp::SetState(const void* data, unsigned int length)
{
    if (mode != NETWORK)
        return;
    // Reset first clears every record, so keys absent from the data read as released. The reset
    // flag it sets has no effect here, since Poll returns at once in network mode.
    Reset();
    if (!data || length == 0)
        return;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    // A trailing partial record is dropped: a length of three records plus two bytes reads three.
    const unsigned int count = length / sizeof(KeyStateRecord);
    for (unsigned int i = 0; i < count; ++i) {
        KeyStateRecord rec;
        std::memcpy(&rec, bytes + i * sizeof(KeyStateRecord), sizeof rec);
        // Records come from the network: an index outside the table is dropped.
        if (rec.index < 256)
            records[rec.index] = rec.flags;
    }
}

void KeyboardImp::GetState(void*& data, unsigned int& length)
{
    data = nullptr;
    length = 0;
    if (mode != LOCAL)
        return;
    std::memset(g_stateBuffer, 0, sizeof g_stateBuffer);
    unsigned int count = 0;
    for (unsigned int i = 0; i < 256; ++i) {
        const KeyRecord& r = records[i];
        // Only records with some flag set are sent; with none, data stays null and length 0.
        if (r.pressed || r.triggered || r.latch || r.down || r.up) {
            g_stateBuffer[count].flags = r;
            g_stateBuffer[count].index = i;
            ++count;
        }
    }
    if (count) {
        data = g_stateBuffer;
        length = count * static_cast<unsigned int>(sizeof(KeyStateRecord));
    }
}

bool KeyboardImp::GetChangedKeys(std::vector<unsigned char>& indices,
                                 std::vector<KeyRecord>& records_)
{
    // Returning false leaves the caller's vectors as they were.
    if (changedIndices.empty())
        return false;
    indices = changedIndices;
    records_ = changedRecords;
    return true;
}

int KeyboardImp::SetChangedKeys(const std::vector<unsigned char>& indices,
                                const std::vector<KeyRecord>& records_)
{
    // Records are cleared before the length check, so mismatched lists leave every key released
    // and return 0. Indices are bytes, so each lands inside the table; a repeated index keeps its
    // last record.
    std::memset(records, 0, sizeof records);
    // Lists of different lengths come from damaged replay data.
    if (indices.size() != records_.size())
        return 0;
    for (std::size_t i = 0; i < indices.size(); ++i)
        records[indices[i]] = records_[i];
    return static_cast<int>(indices.size());
}

void KeyboardImp::SetStopKey(int code)
{
    stopKey = code;
}

int KeyboardImp::GetStopKey()
{
    return stopKey;
}

} // namespace Input
