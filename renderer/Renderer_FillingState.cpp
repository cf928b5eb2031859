/*
 * Carries the polygon fill mode between a pass and the renderer through SetFilling and GetFilling;
 * new objects start at mode 2, filled polygons.
 */
#include "renderer/Renderer_FillingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

FillingState::FillingState() { FillingState::SetDefaults(); }

FillingState* FillingState::Clone() const { return new (__FILE__, __LINE__) FillingState(*this); }

void FillingState::Apply(IRenderer& renderer) { renderer.SetFilling(*this); }

void FillingState::Capture(IRenderer& renderer) { renderer.GetFilling(*this); }

void FillingState::SetDefaults() {
  mode = 2;
}

}  // namespace Renderer
