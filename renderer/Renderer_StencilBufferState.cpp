/*
 * Holds the stencil settings that a renderer applies or reports. Its defaults turn the test off,
 * open both masks fully and zero every other value except the compare function.
 */
#include "renderer/Renderer_StencilBufferState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// The qualified call runs this class's SetDefaults without virtual dispatch.
StencilBufferState::StencilBufferState() { StencilBufferState::SetDefaults(); }

StencilBufferState* StencilBufferState::Clone() const { return new (__FILE__, __LINE__) StencilBufferState(*this); }

void StencilBufferState::Apply(IRenderer& renderer) { renderer.SetStencilBuffer(*this); }

void StencilBufferState::Capture(IRenderer& renderer) { renderer.GetStencilBuffer(*this); }

void StencilBufferState::SetDefaults() {
  compareFunction = 7;
  failOperation = 0;
  depthFailOperation = 0;
  passOperation = 0;
  reference = 0;
  compareMask = 0xFFFFFFFFu;
  writeMask = 0xFFFFFFFFu;
  enabled = false;
}

}  // namespace Renderer
