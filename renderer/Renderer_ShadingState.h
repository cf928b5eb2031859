#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Shading: 1 smooth, any other value flat.
class ShadingState : public State {
 public:
  int mode;

  ShadingState();

  ShadingState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
