/*
 * Scissor state methods; the defaults are a disabled 640 by 480 rectangle at the origin, and the
 * constructor applies them so no field starts unset.
 */
#include "renderer/Renderer_ScissorState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

ScissorState::ScissorState() { ScissorState::SetDefaults(); }

ScissorState* ScissorState::Clone() const { return new (__FILE__, __LINE__) ScissorState(*this); }

void ScissorState::Apply(IRenderer& renderer) { renderer.SetScissor(*this); }

void ScissorState::Capture(IRenderer& renderer) { renderer.GetScissor(*this); }

void ScissorState::SetDefaults() {
  x = 0;
  y = 0;
  width = 640;
  height = 480;
  enabled = false;
}

}  // namespace Renderer
