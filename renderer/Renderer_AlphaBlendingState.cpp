/*
 * A blending state that hands itself to the renderer's SetAlphaBlending, fills itself from
 * GetAlphaBlending, and copies itself through Clone. Construction and SetDefaults start it
 * disabled.
 */
#include "renderer/Renderer_AlphaBlendingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// The qualified call runs this class's defaults directly, without virtual dispatch.
AlphaBlendingState::AlphaBlendingState() { AlphaBlendingState::SetDefaults(); }

// Allocated through the operator new that takes the source file and line.
AlphaBlendingState* AlphaBlendingState::Clone() const { return new (__FILE__, __LINE__) AlphaBlendingState(*this); }

void AlphaBlendingState::Apply(IRenderer& renderer) { renderer.SetAlphaBlending(*this); }

void AlphaBlendingState::Capture(IRenderer& renderer) { renderer.GetAlphaBlending(*this); }

void AlphaBlendingState::SetDefaults() {
  source = 6;
  destination = 7;
  enabled = false;
}

}  // namespace Renderer
