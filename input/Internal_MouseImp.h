/*
 * Declares the mouse behind CreateMouse and CreateNetworkMouse. Cursor fields hold the source's
 * screen pixels and are converted to client coordinates only when queried. The three button
 * records and the change lists are what Poll writes and the replay methods exchange.
 */
#pragma once

#include "input/Input_Mouse.h"

#include <vector>

namespace Input {

class MouseImp : public Mouse {
public:
    enum Mode { LOCAL = 0, NETWORK = 1 };

    // A null source reads whatever GetMouseSource gives at each call.
    explicit MouseImp(int mode, MouseSource* source = nullptr);
    ~MouseImp() override;

    void PushToScript(lua_State* state) override;
    int GetSize() const override;

    void Poll() override;
    void SetPosition(int x, int y) override;
    Math::Point2D GetPosition() override;
    void GetPosition(int& x, int& y) override;
    int GetPositionX() override;
    int GetPositionY() override;
    bool IsInWindow() override;
    bool IsMoved() override;
    bool IsPressed(int button) override;
    bool IsTriggered(int button) override;
    bool IsDown(int button) override;
    bool IsUp(int button) override;
    void ShowCursor(bool show) override;
    bool IsCursorVisible() override;
    void SetWindow(WindowHandle window) override;
    WindowHandle GetWindow() override;
    void Reset() override;
    void SetState(const void* data, unsigned int length) override;
    void GetState(void*& data, unsigned int& length) override;
    bool GetChangedButtons(MouseMotionRecord& motion, std::vector<unsigned char>& indices,
                           std::vector<KeyRecord>& records) override;
    void SetChangedButtons(const MouseMotionRecord& motion,
                           const std::vector<unsigned char>& indices,
                           const std::vector<KeyRecord>& records) override;

private:
    MouseSource& Source();
    const KeyRecord* ButtonOf(int button) const;
    // The stored cursor position in client pixels (y down); false without a
    // window or a client area. Wide, since a replayed position may be any int.
    bool ToClient(long long& cx, long long& cy, int& width, int& height);
    // True while the cursor has moved from the process-wide last-seen position or a button is
    // held; Poll keeps the reset going while it is.
    bool ActivityWhileReset();

    // In network mode, the last state received; in local mode, the buffer GetState fills and hands
    // out.
    MouseStateRecord remote;
    KeyRecord buttons[3];
    int mode;
    // The cursor at the last full poll, Reset or replayed step, which the next one compares
    // against to set moved.
    int previousX, previousY;
    WindowHandle window;
    unsigned char resetFlag;
    unsigned char moved;
    int cursorX, cursorY;
    // Buttons that changed on the latest full poll, with their records at the same positions in
    // changedRecords.
    std::vector<unsigned char> changedIndices;
    std::vector<KeyRecord> changedRecords;
    MouseSource* source;
};

} // namespace Input
