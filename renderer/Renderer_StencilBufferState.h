/*
 * Declares the stencil state as plain public fields that a renderer reads in Apply and fills in
 * Capture. Clone and SetDefaults let a technique keep a separate restore copy.
 */
#pragma once
#include <cstdint>

#include "renderer/Renderer_State.h"

namespace Renderer {

// Stencil test, its operations and masks.
class StencilBufferState : public State {
 public:
  int compareFunction;
  int failOperation;
  int depthFailOperation;
  int passOperation;
  int reference;
  uint32_t compareMask;
  uint32_t writeMask;
  bool enabled;

  StencilBufferState();

  StencilBufferState* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
