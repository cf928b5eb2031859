#pragma once

namespace Renderer {

// A pixel format as requested or as listed (format numbers from 1).
struct PixelFormatDescription {
  int formatNumber = 0;
  int colorBits = 0;
  int redBits = 0;
  int greenBits = 0;
  int blueBits = 0;
  int alphaBits = 0;
  int depthBits = 0;
  int stencilBits = 0;
  int samples = 0;
  bool sampleBuffers = false;
  int swapMethod = 0;  // 1 exchange, 2 copy, 3 undefined
};

}  // namespace Renderer
