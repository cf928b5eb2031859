#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Depth test, its compare function and depth writes.
class DepthBufferState : public State {
 public:
  int compareFunction;
  bool testEnabled;
  bool writeEnabled;

  DepthBufferState();

  DepthBufferState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
