/*
 * Carries face-culling settings between a pass and the renderer: Apply hands the whole record to
 * SetCulling, and Capture fills it from GetCulling.
 */
#include "renderer/Renderer_CullingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

CullingState::CullingState() { CullingState::SetDefaults(); }

CullingState* CullingState::Clone() const { return new (__FILE__, __LINE__) CullingState(*this); }

void CullingState::Apply(IRenderer& renderer) { renderer.SetCulling(*this); }

void CullingState::Capture(IRenderer& renderer) { renderer.GetCulling(*this); }

// Back faces, culling on.
void CullingState::SetDefaults() {
  face = 0;
  enabled = true;
}

}  // namespace Renderer
