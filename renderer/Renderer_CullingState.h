#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Face culling: 0 culls back faces, any other value front faces.
class CullingState : public State {
 public:
  int face;
  bool enabled;

  CullingState();

  CullingState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
