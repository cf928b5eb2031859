/*
 * Point-size state methods; Clone copies, Apply and Capture use the renderer's point calls, and
 * the defaults set size 1.
 */
#include "renderer/Renderer_PointState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

PointState::PointState() { PointState::SetDefaults(); }

PointState* PointState::Clone() const { return new (__FILE__, __LINE__) PointState(*this); }

void PointState::Apply(IRenderer& renderer) { renderer.SetPoint(*this); }

void PointState::Capture(IRenderer& renderer) { renderer.GetPoint(*this); }

void PointState::SetDefaults() {
  size = 1.0f;
}

}  // namespace Renderer
