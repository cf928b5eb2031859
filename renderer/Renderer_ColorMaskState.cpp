/*
 * A colour-write mask that hands itself to the renderer's SetColorMask, fills itself from
 * GetColorMask, and copies itself through Clone. By default all four channels are written.
 */
#include "renderer/Renderer_ColorMaskState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// The qualified call runs this class's defaults directly, without virtual dispatch.
ColorMaskState::ColorMaskState() { ColorMaskState::SetDefaults(); }

// Allocated through the operator new that takes the source file and line.
ColorMaskState* ColorMaskState::Clone() const { return new (__FILE__, __LINE__) ColorMaskState(*this); }

void ColorMaskState::Apply(IRenderer& renderer) { renderer.SetColorMask(*this); }

void ColorMaskState::Capture(IRenderer& renderer) { renderer.GetColorMask(*this); }

void ColorMaskState::SetDefaults() {
  red = true;
  green = true;
  blue = true;
  alpha = true;
}

}  // namespace Renderer
