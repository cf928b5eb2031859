/*
 * Wraps an SDL OpenGL context on a PAL window. The constructor creates the context, MakeCurrent
 * binds it and then refills the process-wide entry-point table and the extension record, and the
 * destructor unbinds it before deleting. DescribePixelFormat and the swap-interval calls query SDL
 * for whatever context is current on the calling thread.
 */
#include "renderer/Renderer_RenderingContext.h"

#include <SDL.h>

#include "pal/PAL_Error.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_DriverPin.h"
#include "renderer/Renderer_GLEntryPoints.h"

namespace Renderer {

namespace {
SDL_Window* NativeWindow(PAL::Window* window) {
  return window != nullptr ? window->GetHandle() : nullptr;
}

template <class T>
void Load(T& pointer, const char* name) {
  // SDL yields null for a name it cannot resolve, so a missing function leaves its pointer null.
  pointer = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
}
}  // namespace

GLEntryPoints& GetGLEntryPoints() {
  // One table for the whole process, shared by every context.
  static GLEntryPoints entryPoints;
  return entryPoints;
}

void LoadGLEntryPoints() {
  GLEntryPoints& ep = GetGLEntryPoints();
  Load(ep.glActiveTextureARB, "glActiveTextureARB");
  Load(ep.glClientActiveTextureARB, "glClientActiveTextureARB");
  Load(ep.glSecondaryColorPointer, "glSecondaryColorPointer");
  Load(ep.glFogCoordPointer, "glFogCoordPointer");
  Load(ep.glSecondaryColorPointerEXT, "glSecondaryColorPointerEXT");
  Load(ep.glBindBufferARB, "glBindBufferARB");
  Load(ep.glBufferDataARB, "glBufferDataARB");
  Load(ep.glBufferSubDataARB, "glBufferSubDataARB");
  Load(ep.glDeleteBuffersARB, "glDeleteBuffersARB");
  Load(ep.glGenBuffersARB, "glGenBuffersARB");
  Load(ep.glMapBufferARB, "glMapBufferARB");
  Load(ep.glUnmapBufferARB, "glUnmapBufferARB");
  // A context is current: the driver is loaded by now.
  PinLoadedLibraries();
}

// The context stays null when the window is null or has no native handle; IsValid then reports
// false, MakeCurrent fails and the destructor skips deletion.
RenderingContext::RenderingContext(PAL::Window* window)
    : m_window(window), m_context(nullptr), m_pixelFormat(window != nullptr ? window->GetPixelFormat() : 0) {
  SDL_Window* native = NativeWindow(window);
  if (native == nullptr) return;
  PAL::SetWin32ErrorContext("SDL_GL_CreateContext", "Renderer::RenderingContext::RenderingContext", __FILE__,
                            __LINE__);
  m_context = SDL_GL_CreateContext(native);
  PAL::ReportWin32Error(m_context == nullptr);
}

RenderingContext::~RenderingContext() {
  if (m_context == nullptr) return;
  SDL_GL_MakeCurrent(NativeWindow(m_window), nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
}

bool RenderingContext::MakeCurrent(PAL::Window* window) {
  if (m_context == nullptr) return false;
  if (window != nullptr) {
    // Unbinds from the old window before switching; a null argument keeps m_window, which is the
    // last window passed here.
    SDL_GL_MakeCurrent(NativeWindow(m_window), nullptr);
    m_window = window;
  }
  PAL::SetWin32ErrorContext("SDL_GL_MakeCurrent", "Renderer::RenderingContext::MakeCurrent", __FILE__, __LINE__);
  const bool failed = SDL_GL_MakeCurrent(NativeWindow(m_window), static_cast<SDL_GLContext>(m_context)) != 0;
  PAL::ReportWin32Error(failed);
  if (failed) return false;
  // Reached only after a successful bind, so a failed switch leaves the previous entry points and
  // extension record in place.
  LoadGLEntryPoints();
  m_extensions.Fill();
  return true;
}

void RenderingContext::SwapBuffers() {
  SDL_Window* native = NativeWindow(m_window);
  if (native != nullptr) SDL_GL_SwapWindow(native);
}

PixelFormatDescription RenderingContext::DescribePixelFormat() const {
  PixelFormatDescription format;
  auto get = [](SDL_GLattr attribute) {
    int value = 0;
    return SDL_GL_GetAttribute(attribute, &value) == 0 ? value : 0;
  };
  format.formatNumber = m_window != nullptr ? m_window->GetPixelFormat() : 0;
  format.redBits = get(SDL_GL_RED_SIZE);
  format.greenBits = get(SDL_GL_GREEN_SIZE);
  format.blueBits = get(SDL_GL_BLUE_SIZE);
  format.alphaBits = get(SDL_GL_ALPHA_SIZE);
  // Alpha is not counted: 8 bits each for red, green, blue and alpha gives 24.
  format.colorBits = format.redBits + format.greenBits + format.blueBits;
  format.depthBits = get(SDL_GL_DEPTH_SIZE);
  format.stencilBits = get(SDL_GL_STENCIL_SIZE);
  format.sampleBuffers = get(SDL_GL_MULTISAMPLEBUFFERS) > 0;
  // The sample count is asked for only when there are sample buffers; a failed query reads as 0.
  format.samples = format.sampleBuffers ? get(SDL_GL_MULTISAMPLESAMPLES) : 0;
  return format;
}

bool RenderingContext::IsAnyCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

bool RenderingContext::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

// Sets the interval already in force, so a successful probe changes nothing.
bool RenderingContext::ProbeSwapControl() { return SDL_GL_SetSwapInterval(SDL_GL_GetSwapInterval()) == 0; }

}  // namespace Renderer
