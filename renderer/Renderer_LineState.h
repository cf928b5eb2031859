/*
 * Line width as one State kind, cloned, applied, captured and defaulted through the shared State
 * operations.
 */
#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Line width.
class LineState : public State {
 public:
  float width;

  LineState();

  LineState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
