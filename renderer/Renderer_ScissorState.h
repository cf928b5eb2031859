#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Scissor rectangle in window pixels, origin bottom left.
class ScissorState : public State {
 public:
  int x;
  int y;
  int width;
  int height;
  bool enabled;

  ScissorState();

  ScissorState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
