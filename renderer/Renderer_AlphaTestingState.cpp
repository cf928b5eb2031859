/*
 * An alpha-test state that hands itself to the renderer's SetAlphaTesting, fills itself from
 * GetAlphaTesting, and copies itself through Clone. It starts disabled with reference 0.
 */
#include "renderer/Renderer_AlphaTestingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// The qualified call runs this class's defaults directly, without virtual dispatch.
AlphaTestingState::AlphaTestingState() { AlphaTestingState::SetDefaults(); }

// Allocated through the operator new that takes the source file and line.
AlphaTestingState* AlphaTestingState::Clone() const { return new (__FILE__, __LINE__) AlphaTestingState(*this); }

void AlphaTestingState::Apply(IRenderer& renderer) { renderer.SetAlphaTesting(*this); }

void AlphaTestingState::Capture(IRenderer& renderer) { renderer.GetAlphaTesting(*this); }

void AlphaTestingState::SetDefaults() {
  compareFunction = 7;
  reference = 0.0f;
  enabled = false;
}

}  // namespace Renderer
