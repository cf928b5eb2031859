/*
 * Point size as one State kind, set to 1 by its constructor's defaults.
 */
#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Point size.
class PointState : public State {
 public:
  float size;

  PointState();

  PointState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
