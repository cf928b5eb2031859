/*
 * Line state that clones itself and passes to and from a renderer through SetLine and GetLine.
 */
#include "renderer/Renderer_LineState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// A fresh state starts one unit wide.
LineState::LineState() { LineState::SetDefaults(); }

LineState* LineState::Clone() const { return new (__FILE__, __LINE__) LineState(*this); }

void LineState::Apply(IRenderer& renderer) { renderer.SetLine(*this); }

void LineState::Capture(IRenderer& renderer) { renderer.GetLine(*this); }

void LineState::SetDefaults() {
  width = 1.0f;
}

}  // namespace Renderer
