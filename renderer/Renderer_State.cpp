/*
 * Base-state behaviour: Apply and Capture do nothing, and SetDefaults zeroes tag.
 */
#include "renderer/Renderer_State.h"

namespace Renderer {

State* State::Clone() const { return new (__FILE__, __LINE__) State(*this); }

void State::Apply(IRenderer&) {}

void State::Capture(IRenderer&) {}

void State::SetDefaults() { tag = 0; }

}  // namespace Renderer
