#pragma once

namespace Renderer {

// Viewport in window pixels (origin bottom left) and its depth range.
struct ViewportRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float zNear = 0.0f;
  float zFar = 1.0f;

  ViewportRect() = default;
  ViewportRect(int x_, int y_, int w, int h, float n, float f)
      : x(x_), y(y_), width(w), height(h), zNear(n), zFar(f) {}
};

}  // namespace Renderer
