#pragma once

namespace Renderer {

// One mode of the display: size in pixels, colour depth, refresh rate in Hz.
struct DisplayMode {
  int width = 100;
  int height = 100;
  int colorBits = 16;
  int refreshRate = 60;

  DisplayMode() = default;
  DisplayMode(int w, int h, int bits, int rate)
      : width(w), height(h), colorBits(bits), refreshRate(rate) {}

  bool operator==(const DisplayMode& o) const {
    return width == o.width && height == o.height && colorBits == o.colorBits &&
           refreshRate == o.refreshRate;
  }
  bool operator!=(const DisplayMode& o) const { return !(*this == o); }
};

}  // namespace Renderer
