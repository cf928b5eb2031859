/*
 * Shading state methods; the constructor runs this kind's defaults, giving mode 1 (smooth), and
 * Apply and Capture pass the state to the renderer's shading calls.
 */
#include "renderer/Renderer_ShadingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

ShadingState::ShadingState() { ShadingState::SetDefaults(); }

ShadingState* ShadingState::Clone() const { return new (__FILE__, __LINE__) ShadingState(*this); }

void ShadingState::Apply(IRenderer& renderer) { renderer.SetShading(*this); }

void ShadingState::Capture(IRenderer& renderer) { renderer.GetShading(*this); }

void ShadingState::SetDefaults() {
  mode = 1;
}

}  // namespace Renderer
