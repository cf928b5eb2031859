#pragma once

namespace Input {

// Where a local keyboard reads the system's keys. The SDL source is the
// default; tests and tools install their own.
class KeyboardSource {
public:
    virtual ~KeyboardSource() {}
    // Refreshes the system's key state and sets held[vk] to 1 for every
    // virtual key held now, 0 for the others (256 entries). A source may
    // also count a key that went down and up again since its last read.
    virtual void ReadKeys(unsigned char held[256]) = 0;
    virtual bool IsCapsLockOn() = 0;
    virtual bool IsNumLockOn() = 0;
};

// The source local keyboards read; never null.
KeyboardSource& GetKeyboardSource();
// Installs a source (not owned); null brings back the SDL source.
void SetKeyboardSource(KeyboardSource* source);

} // namespace Input
