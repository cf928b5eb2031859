#pragma once
#include "math/Math_Point2D.h"

namespace GUI {

// The local mouse's position in GUI pixels; (0, 0) without a mouse.
Math::Point2D GetMousePosition();
// Moves the local mouse there, each coordinate truncated toward zero and
// kept inside the window; a position that is not finite is ignored.
void SetMousePosition(const Math::Point2D& position);

} // namespace GUI
