/*
 * Declares the state that switches writes to the red, green, blue and alpha channels on or off,
 * one flag each.
 */
#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Colour channel writes.
class ColorMaskState : public State {
 public:
  bool red;
  bool green;
  bool blue;
  bool alpha;

  ColorMaskState();

  ColorMaskState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
