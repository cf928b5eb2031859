/*
 * Carries depth-test settings between a pass and the renderer, passing the whole record to
 * SetDepthBuffer or filling it from GetDepthBuffer.
 */
#include "renderer/Renderer_DepthBufferState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

DepthBufferState::DepthBufferState() { DepthBufferState::SetDefaults(); }

DepthBufferState* DepthBufferState::Clone() const { return new (__FILE__, __LINE__) DepthBufferState(*this); }

void DepthBufferState::Apply(IRenderer& renderer) { renderer.SetDepthBuffer(*this); }

void DepthBufferState::Capture(IRenderer& renderer) { renderer.GetDepthBuffer(*this); }

// Test and writes on; the engine effects turn writes off.
void DepthBufferState::SetDefaults() {
  compareFunction = 1;
  testEnabled = true;
  writeEnabled = true;
}

}  // namespace Renderer
