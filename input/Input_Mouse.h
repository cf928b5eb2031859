#pragma once

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "input/Input_KeyRecord.h"
#include "input/Input_MouseRecords.h"
#include "input/Input_MouseSource.h"
#include "math/Math_Point2D.h"

#include <vector>

namespace Input {

// Cursor position in the window's client area (y up) and three buttons:
// 0 left, 1 middle, 2 right.
class Mouse : public Core::Object {
public:
    virtual void Poll() = 0;
    virtual void SetPosition(int x, int y) = 0;
    virtual Math::Point2D GetPosition() = 0;
    virtual void GetPosition(int& x, int& y) = 0;
    virtual int GetPositionX() = 0;
    virtual int GetPositionY() = 0;
    virtual bool IsInWindow() = 0;
    virtual bool IsMoved() = 0;
    virtual bool IsPressed(int button) = 0;
    virtual bool IsTriggered(int button) = 0;
    virtual bool IsDown(int button) = 0;
    virtual bool IsUp(int button) = 0;
    virtual void ShowCursor(bool show) = 0;
    virtual bool IsCursorVisible() = 0;
    virtual void SetWindow(WindowHandle window) = 0;
    virtual WindowHandle GetWindow() = 0;
    virtual void Reset() = 0;
    virtual void SetState(const void* data, unsigned int length) = 0;
    virtual void GetState(void*& data, unsigned int& length) = 0;
    virtual bool GetChangedButtons(MouseMotionRecord& motion, std::vector<unsigned char>& indices,
                                   std::vector<KeyRecord>& records) = 0;
    virtual void SetChangedButtons(const MouseMotionRecord& motion,
                                   const std::vector<unsigned char>& indices,
                                   const std::vector<KeyRecord>& records) = 0;
};

// The local mouse, polled from the system; remembered for GetMouse.
Core::Pointer<Mouse> CreateMouse();
// The local mouse made last, null when there is none.
Mouse* GetMouse();
// A mouse fed from outside (a remote player's mouse).
Core::Pointer<Mouse> CreateNetworkMouse();

} // namespace Input
