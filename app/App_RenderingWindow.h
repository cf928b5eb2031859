#pragma once
#include "pal/PAL_Window.h"

namespace Engine {

// The window a rendering application draws into.
class RenderingWindow : public PAL::Window {
public:
    RenderingWindow(int width, int height) : PAL::Window(width, height) {}
};

} // namespace Engine
