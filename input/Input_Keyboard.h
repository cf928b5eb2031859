#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "input/Input_KeyRecord.h"

#include <vector>

namespace Input {

// Per-frame key states by engine key code (0 to 195).
class Keyboard : public Core::Object {
public:
    virtual void Poll() = 0;
    virtual bool IsPressed(int code) = 0;
    virtual bool IsTriggered(int code) = 0;
    virtual bool IsDown(int code) = 0;
    virtual bool IsUp(int code) = 0;
    virtual bool AnyKey() = 0;
    virtual bool GetPressed(int& code) = 0;
    virtual bool GetTriggered(int& code) = 0;
    virtual char GetKeyAsChar(int code) = 0;
    virtual void Reset() = 0;
    virtual void EndReset() = 0;
    virtual void SetState(const void* data, unsigned int length) = 0;
    virtual void GetState(void*& data, unsigned int& length) = 0;
    virtual bool GetChangedKeys(std::vector<unsigned char>& indices,
                                std::vector<KeyRecord>& records) = 0;
    virtual int SetChangedKeys(const std::vector<unsigned char>& indices,
                               const std::vector<KeyRecord>& records) = 0;
    virtual void SetStopKey(int code) = 0;
    virtual int GetStopKey() = 0;
};

// The local keyboard, polled from the system; remembered for GetKeyboard.
Core::Pointer<Keyboard> CreateKeyboard();
// The local keyboard made last, null when there is none.
Keyboard* GetKeyboard();
// A keyboard fed from outside (a remote player's keys).
Core::Pointer<Keyboard> CreateNetworkKeyboard();

} // namespace Input
