/*
 * Lighting state that clones itself and travels to and from a renderer through SetLighting and
 * GetLighting.
 */
#include "renderer/Renderer_LightingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// The qualified call fills this class's fields, which have no initialisers of their own.
LightingState::LightingState() { LightingState::SetDefaults(); }

LightingState* LightingState::Clone() const { return new (__FILE__, __LINE__) LightingState(*this); }

void LightingState::Apply(IRenderer& renderer) { renderer.SetLighting(*this); }

void LightingState::Capture(IRenderer& renderer) { renderer.GetLighting(*this); }

void LightingState::SetDefaults() {
  ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
  localViewer = true;
  enabled = false;
}

}  // namespace Renderer
