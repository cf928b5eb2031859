#pragma once

namespace Renderer {

// Capabilities the renderer reports; the OpenGL renderer always gives
// (false, 1, false).
struct FeatureSet {
  bool programmable = false;
  int passes = 1;
  bool hardwareBuffers = false;
};

}  // namespace Renderer
