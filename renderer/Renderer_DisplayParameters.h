#pragma once

namespace PAL {
class Window;
}

namespace Renderer {

// What the renderer is asked to set up: back-buffer size, full-screen mode,
// buffer depths, multisampling and the window to draw into.
struct DisplayParameters {
  int width;
  int height;
  int refreshRate;
  int samples;  // 0: no multisampling
  int colorBits;
  int depthBits;
  int stencilBits;
  PAL::Window* window;  // not owned
  bool fullScreen;
  bool verticalSync;

  // Refresh rate and colour depth of the display mode in use.
  DisplayParameters(int width, int height);
};

}  // namespace Renderer
