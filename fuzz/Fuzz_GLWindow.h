#pragma once

#include "harness/Harness_GLWindow.h"

namespace Fuzz {

// Textures (fonts, sprites, texts) need an OpenGL context; this opens a
// hidden window with the renderer once and keeps it for the whole run.
// False without a display.
inline bool OpenGLWindowOnce()
{
    static PAL::Window* window = nullptr;
    static Core::Pointer<Renderer::OGLRenderer>* renderer = nullptr;
    static const bool opened = (Harness::OpenGLWindow(64, 64, window, renderer), renderer != nullptr);
    return opened;
}

} // namespace Fuzz
