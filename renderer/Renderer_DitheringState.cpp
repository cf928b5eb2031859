/*
 * Carries the dithering switch between a pass and the renderer through SetDithering and
 * GetDithering; new objects start with dithering on.
 */
#include "renderer/Renderer_DitheringState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

DitheringState::DitheringState() { DitheringState::SetDefaults(); }

DitheringState* DitheringState::Clone() const { return new (__FILE__, __LINE__) DitheringState(*this); }

void DitheringState::Apply(IRenderer& renderer) { renderer.SetDithering(*this); }

void DitheringState::Capture(IRenderer& renderer) { renderer.GetDithering(*this); }

void DitheringState::SetDefaults() {
  enabled = true;
}

}  // namespace Renderer
