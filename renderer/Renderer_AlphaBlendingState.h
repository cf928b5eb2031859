#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Blending with source and destination factors.
class AlphaBlendingState : public State {
 public:
  int source;
  int destination;
  bool enabled;

  AlphaBlendingState();

  AlphaBlendingState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
