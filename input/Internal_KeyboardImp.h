#pragma once

#include "input/Input_Keyboard.h"
#include "input/Input_KeyboardSource.h"

#include <vector>

namespace Input {

class KeyboardImp : public Keyboard {
public:
    enum Mode { LOCAL = 0, NETWORK = 1 };

    // A null source reads whatever GetKeyboardSource gives at each call.
    explicit KeyboardImp(int mode, KeyboardSource* source = nullptr);
    ~KeyboardImp() override;

    void PushToScript(lua_State* state) override;
    int GetSize() const override;

    void Poll() override;
    bool IsPressed(int code) override;
    bool IsTriggered(int code) override;
    bool IsDown(int code) override;
    bool IsUp(int code) override;
    bool AnyKey() override;
    bool GetPressed(int& code) override;
    bool GetTriggered(int& code) override;
    char GetKeyAsChar(int code) override;
    void Reset() override;
    void EndReset() override;
    void SetState(const void* data, unsigned int length) override;
    void GetState(void*& data, unsigned int& length) override;
    bool GetChangedKeys(std::vector<unsigned char>& indices,
                        std::vector<KeyRecord>& records) override;
    int SetChangedKeys(const std::vector<unsigned char>& indices,
                       const std::vector<KeyRecord>& records) override;
    void SetStopKey(int code) override;
    int GetStopKey() override;

    // Polls ignored after a reset while a key is still held.
    static constexpr int RESET_POLL_LIMIT = 120;

private:
    KeyboardSource& Source();
    // The record of an engine key code, null for a code that does not exist.
    const KeyRecord* RecordOf(int code) const;
    // The lowest key code past the mouse buttons whose record has `flag` set.
    bool FirstKeyWith(unsigned char KeyRecord::*flag, int& code) const;

    KeyRecord records[256];
    int mode;
    std::vector<unsigned char> changedIndices;
    std::vector<KeyRecord> changedRecords;
    int stopKey;
    int resetPollCount;
    unsigned char resetFlag;
    KeyboardSource* source;
};

} // namespace Input
