#include "renderer/Renderer_DummyRenderContext.h"

#include <SDL.h>

#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_GLEntryPoints.h"

namespace Renderer {

DummyRenderContext::DummyRenderContext() {
  // The window would end the process without a display; here that only
  // means nothing can be asked.
  if (!PAL::InitVideo()) return;
  // A video driver without OpenGL (SDL's dummy one) would refuse the window.
  if (SDL_GL_LoadLibrary(nullptr) != 0) return;
  m_libraryLoaded = true;
  m_previousWindow = SDL_GL_GetCurrentWindow();
  m_previousContext = SDL_GL_GetCurrentContext();
  m_window = new PAL::Window(100, 100);
  SDL_Window* native = m_window->GetHandle();
  if (native == nullptr) return;
  SDL_GLContext context = SDL_GL_CreateContext(native);
  if (context == nullptr) return;
  if (SDL_GL_MakeCurrent(native, context) != 0) {
    SDL_GL_DeleteContext(context);
    return;
  }
  m_context = context;
  LoadGLEntryPoints();
}

DummyRenderContext::~DummyRenderContext() {
  if (m_context != nullptr) {
    SDL_GL_MakeCurrent(m_window->GetHandle(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
  }
  delete m_window;
  if (m_libraryLoaded) SDL_GL_UnloadLibrary();
  if (m_previousContext != nullptr) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_previousWindow), static_cast<SDL_GLContext>(m_previousContext));
    LoadGLEntryPoints();
  }
}

}  // namespace Renderer
