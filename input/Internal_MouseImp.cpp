/*
 * Implements mice that either poll a MouseSource (LOCAL) or only take state handed to them
 * (NETWORK). A local mouse keeps the cursor in the source's screen pixels and converts it to
 * client coordinates, y up, through the window given to SetWindow. Poll passes three buttons
 * through UpdateKeyRecord and lists those that changed, for GetChangedButtons and
 * SetChangedButtons to carry through replays. GetState and SetState carry a whole
 * MouseStateRecord, and after Reset polling waits for a still cursor and released buttons.
 */
#include "input/Internal_MouseImp.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Input {

namespace {

// Set only by the latest CreateMouse, and cleared by the destructor of that same mouse.
Mouse* g_localMouse = nullptr;

// The activity check's own memory of the cursor, one for the process.
bool g_lastSeenValid = false;
int g_lastSeenX = 0;
int g_lastSeenY = 0;

} // namespace

Core::Pointer<Mouse> CreateMouse()
{
    MouseImp* mouse = new MouseImp(MouseImp::LOCAL);
    g_localMouse = mouse;
    return Core::Pointer<Mouse>(mouse);
}

Mouse* GetMouse()
{
    return g_localMouse;
}

Core::Pointer<Mouse> CreateNetworkMouse()
{
    return Core::Pointer<Mouse>(new MouseImp(MouseImp::NETWORK));
}

MouseImp::MouseImp(int mode_, MouseSource* source_)
    : mode(mode_), previousX(0), previousY(0), window(nullptr), resetFlag(1), moved(0),
      cursorX(0), cursorY(0), source(source_)
{
    std::memset(&remote, 0, sizeof remote);
    std::memset(buttons, 0, sizeof buttons);
    // The cursor is read here and copied to the previous position, so the first poll reports no
    // movement unless the cursor moves in between.
    Source().ReadCursor(cursorX, cursorY);
    previousX = cursorX;
    previousY = cursorY;
}

MouseImp::~MouseImp()
{
    if (g_localMouse == this)
        g_localMouse = nullptr;
}

void MouseImp::PushToScript(lua_State* state)
{
    PushUserdata(state, this, "MouseImp");
}

int MouseImp::GetSize() const
{
    return static_cast<int>(sizeof(MouseImp));
}

MouseSource& MouseImp::Source()
{
    return source ? *source : GetMouseSource();
}

const KeyRecord* MouseImp::ButtonOf(int button) const
{
    if (button < 0 || button > 2)
        return nullptr;
    return &buttons[button];
}

bool MouseImp::ToClient(long long& cx, long long& cy, int& width, int& height)
{
    int left = 0, top = 0;
    if (!window || !Source().GetClientArea(window, left, top, width, height))
        return false;
    if (width <= 0 || height <= 0)
        return false;
    // The subtraction is done in long long, since a replayed cursor near the int limits minus the
    // client origin could overflow int. With the cursor at (500, 300) and the client at left 100,
    // top 50, this gives (400, 250).
    cx = static_cast<long long>(cursorX) - left;
    cy = static_cast<long long>(cursorY) - top;
    return true;
}

bool MouseImp::ActivityWhileReset()
{
    // The first call seeds the memory with the current cursor, so that position does not count as
    // activity.
    if (!g_lastSeenValid) {
        g_lastSeenValid = true;
        g_lastSeenX = cursorX;
        g_lastSeenY = cursorY;
    }
    // A move is reported once: the memory takes the new position, so later calls see movement only
    // if the cursor changes again. Held buttons count on every call.
    if (cursorX != g_lastSeenX || cursorY != g_lastSeenY) {
        g_lastSeenX = cursorX;
        g_lastSeenY = cursorY;
        return true;
    }
    for (int b = 0; b < 3; ++b) {
        if (Source().IsButtonHeld(b))
            return true;
    }
    return false;
}

void MouseImp::Poll()
{
    if (mode == NETWORK)
        return;
    // Each poll with activity keeps the reset going and skips the update; the first quiet poll
    // clears the flag and goes on to a full poll.
    if (resetFlag) {
        if (ActivityWhileReset())
            return;
        resetFlag = 0;
    }

    changedIndices.clear();
    changedRecords.clear();

    Source().ReadCursor(cursorX, cursorY);
    moved = (cursorX != previousX || cursorY != previousY) ? 1 : 0;
    previousX = cursorX;
    previousY = cursorY;

    for (int b = 0; b < 3; ++b) {
        if (UpdateKeyRecord(buttons[b], Source().IsButtonHeld(b))) {
            changedIndices.push_back(static_cast<unsigned char>(b));
            changedRecords.push_back(buttons[b]);
        }
    }
}

void MouseImp::SetPosition(int x, int y)
{
    int left = 0, top = 0, width = 0, height = 0;
    if (!window || !Source().GetClientArea(window, left, top, width, height))
        return;
    // Positions come from saved files too: far-off ones must not overflow.
    const auto toInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    };
    const int sx = toInt(static_cast<long long>(left) + x);
    // Client y counts up from the bottom row: with top 50 and height 600, y 0 maps to screen row
    // 649 and y 599 to row 50.
    const int sy = toInt(static_cast<long long>(top) + height - 1 - y);
    Source().MoveCursor(sx, sy);
    cursorX = sx;
    cursorY = sy;
}

void MouseImp::GetPosition(int& x, int& y)
{
    if (mode == NETWORK) {
        x = remote.x;
        y = remote.y;
        return;
    }
    long long cx, cy;
    int width, height;
    if (!ToClient(cx, cy, width, height)) {
        x = 0;
        y = 0;
        return;
    }
    // Values are clamped to the client area and y is flipped. In an 800 by 600 area, client y 0
    // gives 599, and a cursor 20 pixels left of the window gives x 0. Without a window the result
    // is (0, 0).
    x = static_cast<int>(std::clamp(cx, 0LL, width - 1LL));
    y = static_cast<int>(std::clamp((height - 1LL) - cy, 0LL, height - 1LL));
}

Math::Point2D MouseImp::GetPosition()
{
    int x, y;
    GetPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

int MouseImp::GetPositionX()
{
    int x, y;
    GetPosition(x, y);
    return x;
}

int MouseImp::GetPositionY()
{
    int x, y;
    GetPosition(x, y);
    return y;
}

bool MouseImp::IsInWindow()
{
    if (mode == NETWORK)
        return remote.inWindow != 0;
    long long cx, cy;
    int width, height;
    if (!ToClient(cx, cy, width, height))
        return false;
    // Unlike GetPosition, this test uses the unclamped position.
    return cx >= 0 && cx < width && cy >= 0 && cy < height;
}

bool MouseImp::IsMoved()
{
    return moved != 0;
}

bool MouseImp::IsPressed(int button)
{
    const KeyRecord* r = ButtonOf(button);
    return r && r->pressed;
}

bool MouseImp::IsTriggered(int button)
{
    const KeyRecord* r = ButtonOf(button);
    return r && r->triggered;
}

bool MouseImp::IsDown(int button)
{
    const KeyRecord* r = ButtonOf(button);
    return r && r->down;
}

bool MouseImp::IsUp(int button)
{
    const KeyRecord* r = ButtonOf(button);
    return r && r->up;
}

void MouseImp::ShowCursor(bool show)
{
    if (mode == NETWORK)
        return;
    Source().ShowCursor(show);
}

bool MouseImp::IsCursorVisible()
{
    if (mode == NETWORK)
        return remote.cursorVisible != 0;
    return Source().IsCursorVisible();
}

void MouseImp::SetWindow(WindowHandle handle)
{
    if (mode == NETWORK)
        return;
    window = handle;
}

WindowHandle MouseImp::GetWindow()
{
    return mode == NETWORK ? nullptr : window;
}

void MouseImp::Reset()
{
    if (mode == NETWORK)
        return;
    moved = 0;
    // The cursor is re-read and copied to the previous position, so movement from before the reset
    // is not reported.
    Source().ReadCursor(cursorX, cursorY);
    previousX = cursorX;
    previousY = cursorY;
    std::memset(buttons, 0, sizeof buttons);
    resetFlag = 1;
}

void MouseImp::SetState(const void* data, unsigned int length)
{
    // Only a record of exactly MouseStateRecord's size is taken. Position, visibility and the
    // in-window flag are then answered from remote, while moved and the buttons are copied into
    // the fields the queries read.
    if (mode != NETWORK || !data || length != sizeof(MouseStateRecord))
        return;
    std::memcpy(&remote, data, sizeof remote);
    moved = remote.moved;
    std::memcpy(buttons, remote.buttons, sizeof buttons);
}

void MouseImp::GetState(void*& data, unsigned int& length)
{
    data = nullptr;
    length = 0;
    if (mode != LOCAL)
        return;
    // remote is filled in place, so data points into this mouse and its contents change on the
    // next GetState.
    std::memcpy(remote.buttons, buttons, sizeof buttons);
    remote.cursorVisible = IsCursorVisible() ? 1 : 0;
    remote.inWindow = IsInWindow() ? 1 : 0;
    remote.moved = IsMoved() ? 1 : 0;
    int x, y;
    GetPosition(x, y);
    remote.x = x;
    remote.y = y;
    data = &remote;
    length = sizeof(MouseStateRecord);
}

bool MouseImp::GetChangedButtons(MouseMotionRecord& motion, std::vector<unsigned char>& indices,
                                 std::vector<KeyRecord>& records)
{
    motion.previousX = previousX;
    motion.previousY = previousY;
    motion.moved = moved != 0;
    motion.x = cursorX;
    motion.y = cursorY;
    // The motion is always filled. Without button changes the result is whether the cursor moved,
    // and the vectors are left as they were.
    if (changedIndices.empty())
        return moved != 0;
    indices = changedIndices;
    records = changedRecords;
    return true;
}

void MouseImp::SetChangedButtons(const MouseMotionRecord& motion,
                                 const std::vector<unsigned char>& indices,
                                 const std::vector<KeyRecord>& records)
{
    cursorX = motion.x;
    cursorY = motion.y;
    // Moved comes from comparing with the last position set or polled, not from motion.moved.
    moved = (cursorX != previousX || cursorY != previousY) ? 1 : 0;
    previousX = cursorX;
    previousY = cursorY;
    std::memset(buttons, 0, sizeof buttons);
    // Lists of different lengths come from damaged replay data.
    if (indices.size() != records.size())
        return;
    // Buttons absent from the lists stay released, and indices of 3 or more are skipped. A length
    // mismatch still applies the position.
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] < 3)
            buttons[indices[i]] = records[i];
    }
}

} // namespace Input
