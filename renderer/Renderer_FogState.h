#pragma once
#include "renderer/Renderer_State.h"
#include "math/Math_Color.h"

namespace Renderer {

// Fog: 0 linear, 1 exponential, other exponential squared. SetDefaults keeps the colour.
class FogState : public State {
 public:
  int mode;
  Math::Color color;
  float start;
  float end;
  float density;
  bool enabled;

  FogState(int mode_, const Math::Color& color_, float start_, float end_, float density_, bool enabled_);

  FogState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
