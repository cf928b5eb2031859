/*
 * Carries fog settings between a pass and the renderer through SetFog and GetFog. There is no
 * default constructor, so every field comes from the caller.
 */
#include "renderer/Renderer_FogState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

FogState::FogState(int mode_, const Math::Color& color_, float start_, float end_, float density_, bool enabled_)
    : mode(mode_), color(color_), start(start_), end(end_), density(density_), enabled(enabled_) {}

FogState* FogState::Clone() const { return new (__FILE__, __LINE__) FogState(*this); }

void FogState::Apply(IRenderer& renderer) { renderer.SetFog(*this); }

void FogState::Capture(IRenderer& renderer) { renderer.GetFog(*this); }

// Linear fog from 0 to 100, switched off.
void FogState::SetDefaults() {
  mode = 0;
  start = 0.0f;
  end = 100.0f;
  density = 0.0f;
  enabled = false;
}

}  // namespace Renderer
