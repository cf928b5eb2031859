#include "gui/Gui_Mouse.h"

#include "input/Input_Mouse.h"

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

void SetMousePosition(const Math::Point2D& position)
{
    Input::Mouse* mouse = Input::GetMouse();
    if (mouse)
        mouse->SetPosition(static_cast<int>(position.x), static_cast<int>(position.y));
}

} // namespace GUI
