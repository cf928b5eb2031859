#pragma once
#include "core/Core_Object.h"
#include "renderer/Renderer_OpenGLExtensions.h"
#include "renderer/Renderer_PixelFormatDescription.h"

namespace PAL {
class Window;
}

namespace Renderer {

// The renderer's OpenGL context on its window.
class RenderingContext : public Core::Object {
 public:
  // Creates the context on the window; IsValid tells whether it worked.
  explicit RenderingContext(PAL::Window* window);
  ~RenderingContext() override;

  bool IsValid() const { return m_context != nullptr; }
  // Makes the context current on the window (null: the one it was made
  // for), loads the entry points and refills the extension record.
  bool MakeCurrent(PAL::Window* window);
  void SwapBuffers();
  // False when the platform refuses the interval.
  bool SetSwapInterval(int interval);
  // True when the platform lets the swap interval be set.
  bool ProbeSwapControl();

  // The buffers of the current context: colour (red + green + blue), alpha,
  // depth and stencil bits and samples; the format number is the window's.
  PixelFormatDescription DescribePixelFormat() const;

  // True when some OpenGL context is current on this thread.
  static bool IsAnyCurrent();

  const OpenGLExtensions& GetExtensions() const { return m_extensions; }
  PAL::Window* GetWindow() const { return m_window; }

 private:
  OpenGLExtensions m_extensions;
  PAL::Window* m_window;
  void* m_context;
  int m_pixelFormat;
};

}  // namespace Renderer
