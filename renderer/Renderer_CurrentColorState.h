#pragma once
#include "math/Math_Color.h"
#include "renderer/Renderer_State.h"

namespace Renderer {

// The current vertex colour; applied as a colour, not as a state record.
class CurrentColorState : public State {
 public:
  Math::Color color;

  CurrentColorState();

  CurrentColorState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
