#pragma once
// Opens and closes the hidden window with the OpenGL renderer on it that GL
// tests, benchmarks and fuzz replays share. Both stay null where there is no
// display to open.
#include <cstdlib>

#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Internal_OGLRenderer.h"

namespace Harness {

inline void OpenGLWindow(int width, int height, PAL::Window*& window,
                         Core::Pointer<Renderer::OGLRenderer>*& renderer) {
  if (std::getenv("DISPLAY") == nullptr || !PAL::InitVideo()) return;
  window = new PAL::Window(width, height);
  Renderer::DisplayParameters parameters(width, height);
  parameters.window = window;
  parameters.fullScreen = false;
  parameters.verticalSync = false;
  renderer = new Core::Pointer<Renderer::OGLRenderer>(Renderer::OGLRenderer::Create(parameters));
}

inline void CloseGLWindow(PAL::Window*& window, Core::Pointer<Renderer::OGLRenderer>*& renderer) {
  delete renderer;
  renderer = nullptr;
  delete window;
  window = nullptr;
}

}  // namespace Harness
