/*
 * Whether the renderer renormalises normals, as one State kind; the constructor sets it off.
 */
#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// Renormalisation of normals.
class NormalizeNormalsState : public State {
 public:
  bool enabled;

  NormalizeNormalsState();

  NormalizeNormalsState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
