#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Polygon depth offset of filled triangles.
class TriangleOffsetState : public State {
 public:
  float factor;
  float units;
  bool enabled;

  TriangleOffsetState();

  TriangleOffsetState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
