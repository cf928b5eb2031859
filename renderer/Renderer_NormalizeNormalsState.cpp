/*
 * Normalize-normals state methods; Clone copies the flag, and Apply and Capture go through the
 * renderer's normalize-normals calls.
 */
#include "renderer/Renderer_NormalizeNormalsState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// The qualified call runs only this kind's defaults, leaving tag at its initializer of 0.
NormalizeNormalsState::NormalizeNormalsState() { NormalizeNormalsState::SetDefaults(); }

NormalizeNormalsState* NormalizeNormalsState::Clone() const { return new (__FILE__, __LINE__) NormalizeNormalsState(*this); }

void NormalizeNormalsState::Apply(IRenderer& renderer) { renderer.SetNormalizeNormals(*this); }

void NormalizeNormalsState::Capture(IRenderer& renderer) { renderer.GetNormalizeNormals(*this); }

void NormalizeNormalsState::SetDefaults() {
  enabled = false;
}

}  // namespace Renderer
