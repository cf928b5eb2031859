/*
 * Holds the polygon depth offset that a renderer applies or reports. The defaults turn it off with
 * factor and units at zero, and the constructor sets them through a non-virtual call.
 */
#include "renderer/Renderer_TriangleOffsetState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

TriangleOffsetState::TriangleOffsetState() { TriangleOffsetState::SetDefaults(); }

TriangleOffsetState* TriangleOffsetState::Clone() const { return new (__FILE__, __LINE__) TriangleOffsetState(*this); }

void TriangleOffsetState::Apply(IRenderer& renderer) { renderer.SetTriangleOffset(*this); }

void TriangleOffsetState::Capture(IRenderer& renderer) { renderer.GetTriangleOffset(*this); }

void TriangleOffsetState::SetDefaults() {
  factor = 0.0f;
  units = 0.0f;
  enabled = false;
}

}  // namespace Renderer
