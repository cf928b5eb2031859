/*
 * Describes the display on GLX with an SDL window. Construction records a default requested mode
 * and the desktop mode, lists the GLX framebuffer configs while a dummy context is current, and
 * records a default pixel format for later windows. Full-screen switching goes through SDL on the
 * window given to SetWindow. One shared adapter is kept as a plain pointer: GetAdapter makes it on
 * first use, SetAdapter replaces it, and its destructor clears it.
 */
#include "renderer/Renderer_Adapter.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "pal/PAL_Video.h"
#include "pal/PAL_Window.h"
#include "renderer/Renderer_DummyRenderContext.h"

// Last: the X headers define short macro names.
#include <GL/glx.h>

namespace Renderer {

namespace {
// Cleared by the destructor of the adapter it points to, so GetAdapter then makes a new one.
Adapter* g_shared = nullptr;

SDL_Window* NativeWindow(PAL::Window* window) {
  return window != nullptr ? window->GetHandle() : nullptr;
}
}  // namespace

Adapter::Adapter() { Init(); }

Adapter::Adapter(const DisplayModes& modes) : m_displayModes(modes) { Init(); }

void Adapter::Init() {
  // Used by TestDisplayMode and ApplyDisplayMode until SetRequestedMode replaces it.
  m_requestedMode = DisplayMode(100, 100, 16, 60);
  m_desktopMode = DisplayModes::GetCurrentDisplayMode();
  // The window system publishes no extension string of this kind here:
  // swap control is found on the context, multisampling from the formats.
  m_wglExtensions.clear();
  m_swapControl = HasWGLExtension("WGL_EXT_swap_control");
  {
    // The format list needs a current context; the dummy lives only in this block, so the list is
    // read while it exists.
    DummyRenderContext dummy;
    if (dummy.IsValid()) FillPixelFormats();
  }
  // The window's pixel format is fixed when it is created, so the default
  // request (desktop colour depth, depth 24, stencil 8) is recorded now for
  // the windows made from here on.
  PixelFormatDescription defaults;
  defaults.colorBits = m_desktopMode.colorBits;
  defaults.depthBits = 24;
  defaults.stencilBits = 8;
  defaults.swapMethod = 1;
  // The result is not kept; with an empty list the request itself is recorded.
  ChoosePixelFormat(defaults);
}

void Adapter::FillPixelFormats() {
  m_pixelFormats.clear();
  m_nativeFormats.clear();
  m_sampleCounts.clear();
  m_multisample = false;
  // Null when no context is current; the list then stays empty and ChoosePixelFormat takes its
  // fallback path.
  Display* display = glXGetCurrentDisplay();
  if (display != nullptr) {
    const int screen = DefaultScreen(display);
    const char* extensions = glXQueryExtensionsString(display, screen);
    ExtensionList glxExtensions;
    SplitExtensionString(extensions, glxExtensions);
    m_multisample = HasExtension(glxExtensions, "GLX_ARB_multisample");
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display, screen, &count);
    for (int i = 0; configs != nullptr && i < count; ++i) {
      auto get = [&](int attribute) {
        int value = 0;
        glXGetFBConfigAttrib(display, configs[i], attribute, &value);
        return value;
      };
      const int visual = get(GLX_VISUAL_ID);
      // Skips configs with no visual, no RGBA rendering, no window drawing, a single buffer, or a
      // slow caveat.
      if (visual == 0 || !(get(GLX_RENDER_TYPE) & GLX_RGBA_BIT) || !(get(GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) ||
          !get(GLX_DOUBLEBUFFER) || get(GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG)
        continue;
      PixelFormatDescription format;
      // Numbers start at 1 so that ChoosePixelFormat can return 0 for no match.
      format.formatNumber = i + 1;
      format.redBits = get(GLX_RED_SIZE);
      format.greenBits = get(GLX_GREEN_SIZE);
      format.blueBits = get(GLX_BLUE_SIZE);
      format.alphaBits = get(GLX_ALPHA_SIZE);
      // Alpha is not counted: 8/8/8/8 gives 24.
      format.colorBits = format.redBits + format.greenBits + format.blueBits;
      format.depthBits = get(GLX_DEPTH_SIZE);
      format.stencilBits = get(GLX_STENCIL_SIZE);
      if (m_multisample && get(GLX_SAMPLE_BUFFERS) > 0) {
        format.sampleBuffers = true;
        format.samples = get(GLX_SAMPLES);
        // Each sample count is recorded once; the list is sorted after the loop.
        if (std::find(m_sampleCounts.begin(), m_sampleCounts.end(), format.samples) == m_sampleCounts.end())
          m_sampleCounts.push_back(format.samples);
      } else if (get(GLX_SAMPLE_BUFFERS) > 0) {
        continue;  // would pass for a format without samples
      }
      m_pixelFormats.push_back(format);
      // Kept parallel to m_pixelFormats: the same index names the same config.
      m_nativeFormats.push_back(static_cast<unsigned long>(visual));
    }
    if (configs != nullptr) XFree(configs);
    std::sort(m_sampleCounts.begin(), m_sampleCounts.end());
  }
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
  // Only the size is compared, so a closest mode with another refresh rate is still accepted.
  if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &sdl, &closest) == nullptr ||
      closest.w != best.width || closest.h != best.height)
    return false;
  if (SDL_SetWindowDisplayMode(window, &closest) != 0) return false;
  // The mode is set first so that going full screen uses it.
  return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

void Adapter::ApplyDisplayMode(bool fullScreen) {
  // The flag makes repeated calls do nothing; a failed switch leaves it false so the next call
  // tries again.
  if (fullScreen && !m_modeChanged) {
    if (SetBestDisplayMode(m_requestedMode)) m_modeChanged = true;
  } else if (!fullScreen && m_modeChanged) {
    SDL_Window* window = NativeWindow(m_window);
    if (window != nullptr && SDL_SetWindowFullscreen(window, 0) == 0) m_modeChanged = false;
  }
}

int Adapter::ChoosePixelFormat(const PixelFormatDescription& request) {
  PAL::GLBuffers buffers;
  if (m_pixelFormats.empty()) {
    // Sides left at 0 take 8/8/8 for an unspecified or 24-bit and deeper request, else 5/6/5:
    // colorBits 16 gives red 5, green 6, blue 5.
    const bool deep = request.colorBits == 0 || request.colorBits >= 24;
    buffers.red = request.redBits > 0 ? request.redBits : (deep ? 8 : 5);
    buffers.green = request.greenBits > 0 ? request.greenBits : (deep ? 8 : 6);
    buffers.blue = request.blueBits > 0 ? request.blueBits : (deep ? 8 : 5);
    buffers.alpha = request.alphaBits;
    buffers.depth = request.depthBits;
    buffers.stencil = request.stencilBits;
    buffers.samples = request.sampleBuffers ? request.samples : 0;
    return PAL::SetGLBuffers(buffers) ? 1 : 0;
  }
  // A 32-bit display mode holds 24 bits of colour.
  const int colour = std::min(request.colorBits, 24);
  const PixelFormatDescription* best = nullptr;
  std::size_t bestIndex = 0;
  std::array<int, 5> bestCost{};
  for (std::size_t i = 0; i < m_pixelFormats.size(); ++i) {
    const PixelFormatDescription& f = m_pixelFormats[i];
    if (f.colorBits < colour || f.redBits < request.redBits || f.greenBits < request.greenBits ||
        f.blueBits < request.blueBits || f.alphaBits < request.alphaBits || f.depthBits < request.depthBits ||
        f.stencilBits < request.stencilBits)
      continue;
    if (request.sampleBuffers && (!f.sampleBuffers || f.samples < request.samples)) continue;
    // std::array compares lexicographically, so extra samples decide first, then extra colour,
    // depth, stencil and alpha. Requesting depth 24, a 24-bit-depth format with 8 extra stencil
    // bits costs {0,0,0,8,0} and beats a 32-bit-depth one costing {0,0,8,0,0}.
    const std::array<int, 5> cost{{f.samples - (request.sampleBuffers ? request.samples : 0), f.colorBits - colour,
                                   f.depthBits - request.depthBits, f.stencilBits - request.stencilBits,
                                   f.alphaBits - request.alphaBits}};
    // Strict less-than keeps the earliest of equally costly formats.
    if (best == nullptr || cost < bestCost) {
      best = &f;
      bestIndex = i;
      bestCost = cost;
    }
  }
  if (best == nullptr) return 0;
  buffers.red = best->redBits;
  buffers.green = best->greenBits;
  buffers.blue = best->blueBits;
  buffers.alpha = best->alphaBits;
  buffers.depth = best->depthBits;
  buffers.stencil = best->stencilBits;
  buffers.samples = best->sampleBuffers ? best->samples : 0;
  buffers.nativeFormat = m_nativeFormats[bestIndex];
  // 0 also when the buffers cannot be recorded.
  return PAL::SetGLBuffers(buffers) ? best->formatNumber : 0;
}

Core::Pointer<Adapter> CreateAdapter() { return Core::Pointer<Adapter>(new Adapter()); }

// The pointer returned here is what keeps a new adapter alive; g_shared only remembers it.
Core::Pointer<Adapter> GetAdapter() {
  if (g_shared == nullptr) {
    Core::Pointer<Adapter> fresh = CreateAdapter();
    g_shared = fresh.Get();
    return fresh;
  }
  return Core::Pointer<Adapter>(g_shared);
}

// Later GetAdapter calls and new handles get this adapter.
void SetAdapter(const Core::Pointer<Adapter>& adapter) { g_shared = adapter.Get(); }

AdapterHandle::AdapterHandle() : m_adapter(GetAdapter()) {}

}  // namespace Renderer
