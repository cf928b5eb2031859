/*
 * Fills a display request with fixed defaults, then replaces the refresh rate and colour depth
 * with those of the display mode in use, or with 60 Hz and 32 bits when there is no display.
 */
#include "renderer/Renderer_DisplayParameters.h"

#include "renderer/Renderer_DisplayModes.h"

namespace Renderer {

DisplayParameters::DisplayParameters(int w, int h)
    : width(w),
      height(h),
      refreshRate(60),
      samples(0),
      colorBits(32),
      depthBits(24),
      stencilBits(8),
      window(nullptr),
      fullScreen(false),
      verticalSync(false) {
  DisplayMode current = DisplayModes::GetCurrentDisplayMode();
  refreshRate = current.refreshRate;
  colorBits = current.colorBits;
}

}  // namespace Renderer
