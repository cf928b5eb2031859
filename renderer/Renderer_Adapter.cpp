#include "renderer/Renderer_Adapter.h"

#include <SDL.h>

#include "pal/PAL_Window.h"

namespace Renderer {

namespace {
Adapter* g_shared = nullptr;

SDL_Window* NativeWindow(PAL::Window* window) {
  return window != nullptr ? window->GetHandle() : nullptr;
}
}  // namespace

Adapter::Adapter() { Init(); }

Adapter::Adapter(const DisplayModes& modes) : m_displayModes(modes) { Init(); }

void Adapter::Init() {
  m_requestedMode = DisplayMode(100, 100, 16, 60);
  m_desktopMode = DisplayModes::GetCurrentDisplayMode();
  // The window system publishes no extension string of its own here, so
  // swap control and multisampling are found on the context instead.
  m_wglExtensions.clear();
  m_swapControl = HasWGLExtension("WGL_EXT_swap_control");
  m_multisample = HasWGLExtension("WGL_ARB_multisample");
  // The window's pixel format is fixed when it is created, so the default
  // request (desktop colour depth, depth 24, stencil 8) is set now.
  PixelFormatDescription defaults;
  defaults.colorBits = m_desktopMode.colorBits;
  defaults.depthBits = 24;
  defaults.stencilBits = 8;
  defaults.swapMethod = 1;
  ChoosePixelFormat(defaults);
}

Adapter::~Adapter() {
  if (g_shared == this) g_shared = nullptr;
}

bool Adapter::TestDisplayMode() const {
  DisplayMode best;
  return m_displayModes.FindBestDisplayMode(m_requestedMode, best);
}

bool Adapter::SetBestDisplayMode(const DisplayMode& mode) {
  DisplayMode best;
  if (!m_displayModes.FindBestDisplayMode(mode, best)) return false;
  SDL_Window* window = NativeWindow(m_window);
  if (window == nullptr) return false;
  SDL_DisplayMode sdl;
  sdl.format = SDL_PIXELFORMAT_UNKNOWN;
  sdl.w = best.width;
  sdl.h = best.height;
  sdl.refresh_rate = best.refreshRate;
  sdl.driverdata = nullptr;
  // SDL quietly falls back to another mode when the display lacks this
  // one; a switch that would not give this size is refused instead.
  const int display = SDL_GetWindowDisplayIndex(window);
  SDL_DisplayMode closest;
  if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &sdl, &closest) == nullptr ||
      closest.w != best.width || closest.h != best.height)
    return false;
  if (SDL_SetWindowDisplayMode(window, &closest) != 0) return false;
  return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

void Adapter::ApplyDisplayMode(bool fullScreen) {
  if (fullScreen && !m_modeChanged) {
    if (SetBestDisplayMode(m_requestedMode)) m_modeChanged = true;
  } else if (!fullScreen && m_modeChanged) {
    SDL_Window* window = NativeWindow(m_window);
    if (window != nullptr && SDL_SetWindowFullscreen(window, 0) == 0) m_modeChanged = false;
  }
}

int Adapter::ChoosePixelFormat(const PixelFormatDescription& request) {
  const bool deep = request.colorBits == 0 || request.colorBits >= 24;
  bool ok = true;
  ok &= SDL_GL_SetAttribute(SDL_GL_RED_SIZE, request.redBits > 0 ? request.redBits : (deep ? 8 : 5)) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, request.greenBits > 0 ? request.greenBits : (deep ? 8 : 6)) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, request.blueBits > 0 ? request.blueBits : (deep ? 8 : 5)) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, request.alphaBits) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, request.depthBits) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, request.sampleBuffers ? 1 : 0) == 0;
  ok &= SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.sampleBuffers ? request.samples : 0) == 0;
  return ok ? 1 : 0;
}

Core::Pointer<Adapter> CreateAdapter() { return Core::Pointer<Adapter>(new Adapter()); }

Core::Pointer<Adapter> GetAdapter() {
  if (g_shared == nullptr) {
    Core::Pointer<Adapter> fresh = CreateAdapter();
    g_shared = fresh.Get();
    return fresh;
  }
  return Core::Pointer<Adapter>(g_shared);
}

void SetAdapter(const Core::Pointer<Adapter>& adapter) { g_shared = adapter.Get(); }

AdapterHandle::AdapterHandle() : m_adapter(GetAdapter()) {}

}  // namespace Renderer
