/*
 * Reads and moves the local mouse in whole pixels through the input layer, and does nothing when
 * there is no mouse.
 */
#include "gui/Gui_Mouse.h"

#include "gui/Gui_Graphics.h"
#include "input/Input_Mouse.h"

#include <cmath>

namespace GUI {

Math::Point2D GetMousePosition()
{
    Input::Mouse* mouse = Input::GetMouse();
    if (!mouse)
        return Math::Point2D();
    int x = 0;
    int y = 0;
    mouse->GetPosition(x, y);
    return Math::Point2D(static_cast<float>(x), static_cast<float>(y));
}

namespace {

// Into [0, size - 1] (a wide but safe range when there is no window).
int ClampToWindow(float value, int size)
{
    // With a size of 800, 1200.7 becomes 799, -3 becomes 0 and 12.9 becomes 12 after the cast. A
    // size of 0 or less allows values up to 65535.
    const float last = static_cast<float>(size > 0 ? size - 1 : 65535);
    return static_cast<int>(std::fmin(std::fmax(value, 0.0f), last));
}

} // namespace

void SetMousePosition(const Math::Point2D& position)
{
    Input::Mouse* mouse = Input::GetMouse();
    if (!mouse || !std::isfinite(position.x) || !std::isfinite(position.y))
        return;
    mouse->SetPosition(ClampToWindow(position.x, Graphics::GetScreenWidth()),
                       ClampToWindow(position.y, Graphics::GetScreenHeight()));
}

} // namespace GUI
