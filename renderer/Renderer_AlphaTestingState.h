#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Alpha test against a reference value.
class AlphaTestingState : public State {
 public:
  int compareFunction;
  float reference;
  bool enabled;

  AlphaTestingState();

  AlphaTestingState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
