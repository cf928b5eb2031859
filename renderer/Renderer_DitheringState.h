/*
 * Declares the one-flag render state that turns dithering on or off for a pass.
 */
#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Dithering.
class DitheringState : public State {
 public:
  bool enabled;

  DitheringState();

  DitheringState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
