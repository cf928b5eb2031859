#pragma once
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"
#include "renderer/Renderer_DisplayModes.h"
#include "renderer/Renderer_OpenGLExtensions.h"
#include "renderer/Renderer_PixelFormatDescription.h"

namespace PAL {
class Window;
}

namespace Renderer {

// The primary display: its modes, the full-screen mode that best fits a
// request, switching to it and back, and the pixel format of the context.
class Adapter : public Core::Object {
 public:
  // Lists the display's modes and sets the default context attributes
  // (to be in effect before the window is created).
  Adapter();
  // Uses the given modes instead of the display's.
  explicit Adapter(const DisplayModes& modes);
  ~Adapter() override;

  const DisplayModes& GetDisplayModes() const { return m_displayModes; }
  const DisplayMode& GetDesktopMode() const { return m_desktopMode; }
  const DisplayMode& GetRequestedMode() const { return m_requestedMode; }
  void SetRequestedMode(const DisplayMode& mode) { m_requestedMode = mode; }
  bool IsModeChanged() const { return m_modeChanged; }

  // The window that full screen applies to (not owned; null to forget it).
  void SetWindow(PAL::Window* window) { m_window = window; }

  // True when the best mode for the requested mode can be used: the mode
  // is listed.
  bool TestDisplayMode() const;
  // Switches the window to the best mode for the mode; true on success.
  bool SetBestDisplayMode(const DisplayMode& mode);
  // true: switch to the requested mode unless already switched; false:
  // back to the desktop mode, only when switched.
  void ApplyDisplayMode(bool fullScreen);

  bool HasWGLExtension(const char* name) const { return HasExtension(m_wglExtensions, name); }
  bool HasPixelFormatExtension() const { return HasWGLExtension("WGL_ARB_pixel_format"); }
  bool HasSwapHint() const { return HasWGLExtension("GL_WIN_swap_hint"); }
  bool HasSwapControl() const { return m_swapControl; }
  bool HasMultisample() const { return m_multisample; }
  const std::vector<PixelFormatDescription>& GetPixelFormats() const { return m_pixelFormats; }
  const std::vector<int>& GetSampleCounts() const { return m_sampleCounts; }

  // The listed format that best meets the request (at least the colour,
  // alpha, depth and stencil bits asked for, and the samples when sample
  // buffers are asked for; the fewest bits beyond that), recorded as the
  // buffers of the windows made from now on (PAL::SetGLBuffers). Returns
  // its number, or 0 when no listed format meets the request. With no list
  // (a window system that cannot be asked) the request itself is recorded
  // and 1 returned. The swap method is not a property of these formats.
  int ChoosePixelFormat(const PixelFormatDescription& request);

 private:
  void Init();
  // Lists the double-buffered, RGBA, window-drawable, accelerated formats
  // of the window system (a context must be current).
  void FillPixelFormats();

  // The window system's id of each listed format.
  std::vector<unsigned long> m_nativeFormats;

  bool m_swapControl = false;
  bool m_modeChanged = false;
  bool m_multisample = false;
  DisplayModes m_displayModes;
  DisplayMode m_requestedMode;
  DisplayMode m_desktopMode;
  std::vector<PixelFormatDescription> m_pixelFormats;
  std::vector<int> m_sampleCounts;
  ExtensionList m_wglExtensions;
  PAL::Window* m_window = nullptr;
};

// Keeps the shared adapter alive; the first handle creates it.
class AdapterHandle {
 public:
  AdapterHandle();
  AdapterHandle(const AdapterHandle&) = delete;
  AdapterHandle& operator=(const AdapterHandle&) = delete;

  Adapter* operator->() const { return m_adapter.Get(); }
  Adapter* Get() const { return m_adapter.Get(); }

 private:
  Core::Pointer<Adapter> m_adapter;
};

Core::Pointer<Adapter> CreateAdapter();
// The shared adapter; created on first use when no handle made it.
Core::Pointer<Adapter> GetAdapter();
// Replaces the shared adapter (for instance one over a given mode list).
void SetAdapter(const Core::Pointer<Adapter>& adapter);

}  // namespace Renderer
