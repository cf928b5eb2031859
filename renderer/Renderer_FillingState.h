#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Polygon filling: 0 points, 1 lines, other filled.
class FillingState : public State {
 public:
  int mode;

  FillingState();

  FillingState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
