/*
 * Keeps the current vertex colour for a pass. Apply and Capture move the colour value itself to
 * and from the renderer, not this object.
 */
#include "renderer/Renderer_CurrentColorState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

CurrentColorState::CurrentColorState() { CurrentColorState::SetDefaults(); }

CurrentColorState* CurrentColorState::Clone() const { return new (__FILE__, __LINE__) CurrentColorState(*this); }

void CurrentColorState::Apply(IRenderer& renderer) { renderer.SetCurrentColor(color); }

void CurrentColorState::Capture(IRenderer& renderer) { color = renderer.GetCurrentColor(); }

// Opaque white.
void CurrentColorState::SetDefaults() { color = Math::Color(1.0f, 1.0f, 1.0f, 1.0f); }

}  // namespace Renderer
