#pragma once
#include "renderer/Renderer_State.h"
#include "math/Math_Color.h"

namespace Renderer {

// Lighting on or off, the global ambient colour and the local viewer.
class LightingState : public State {
 public:
  Math::Color ambient;
  bool localViewer;
  bool enabled;

  LightingState();

  LightingState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
