/*
 * Implements the texture unit settings shared by eight unit classes, which differ only in which
 * renderer setter and getter they call. Because the unit is carried by the class, a technique that
 * sorts restore states by dynamic type keeps one restore state per unit. Clone copies every field,
 * including the two flags that SetDefaults leaves alone.
 */
#include "renderer/Renderer_TexturingState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

// Coordinate generation and the one-dimensional target are not part of the
// defaults a technique restores; they start off.
TexturingState::TexturingState() : generateCoordinates(false), oneDimensional(false) { TexturingState::SetDefaults(); }

// The constructor calls this by qualified name, so it runs without virtual dispatch even though
// the class is abstract. A technique also calls it on its restore clones.
void TexturingState::SetDefaults() {
  mode = 1;
  filter = 0;
  wrapS = 0;
  wrapT = 0;
  extra = 0;
  enabled = false;
}

// The placement arguments hand this source location to the class's operator new, and the copy
// keeps every field of the original.
TextureUnit0State* TextureUnit0State::Clone() const { return new (__FILE__, __LINE__) TextureUnit0State(*this); }
// The unit index lives only in the name of the renderer method called; units 1 to 7 repeat this
// pattern.
void TextureUnit0State::Apply(IRenderer& renderer) { renderer.SetTextureUnit0(*this); }
void TextureUnit0State::Capture(IRenderer& renderer) { renderer.GetTextureUnit0(*this); }

TextureUnit1State* TextureUnit1State::Clone() const { return new (__FILE__, __LINE__) TextureUnit1State(*this); }
void TextureUnit1State::Apply(IRenderer& renderer) { renderer.SetTextureUnit1(*this); }
void TextureUnit1State::Capture(IRenderer& renderer) { renderer.GetTextureUnit1(*this); }

TextureUnit2State* TextureUnit2State::Clone() const { return new (__FILE__, __LINE__) TextureUnit2State(*this); }
void TextureUnit2State::Apply(IRenderer& renderer) { renderer.SetTextureUnit2(*this); }
void TextureUnit2State::Capture(IRenderer& renderer) { renderer.GetTextureUnit2(*this); }

TextureUnit3State* TextureUnit3State::Clone() const { return new (__FILE__, __LINE__) TextureUnit3State(*this); }
void TextureUnit3State::Apply(IRenderer& renderer) { renderer.SetTextureUnit3(*this); }
void TextureUnit3State::Capture(IRenderer& renderer) { renderer.GetTextureUnit3(*this); }

TextureUnit4State* TextureUnit4State::Clone() const { return new (__FILE__, __LINE__) TextureUnit4State(*this); }
void TextureUnit4State::Apply(IRenderer& renderer) { renderer.SetTextureUnit4(*this); }
void TextureUnit4State::Capture(IRenderer& renderer) { renderer.GetTextureUnit4(*this); }

TextureUnit5State* TextureUnit5State::Clone() const { return new (__FILE__, __LINE__) TextureUnit5State(*this); }
void TextureUnit5State::Apply(IRenderer& renderer) { renderer.SetTextureUnit5(*this); }
void TextureUnit5State::Capture(IRenderer& renderer) { renderer.GetTextureUnit5(*this); }

TextureUnit6State* TextureUnit6State::Clone() const { return new (__FILE__, __LINE__) TextureUnit6State(*this); }
void TextureUnit6State::Apply(IRenderer& renderer) { renderer.SetTextureUnit6(*this); }
void TextureUnit6State::Capture(IRenderer& renderer) { renderer.GetTextureUnit6(*this); }

TextureUnit7State* TextureUnit7State::Clone() const { return new (__FILE__, __LINE__) TextureUnit7State(*this); }
void TextureUnit7State::Apply(IRenderer& renderer) { renderer.SetTextureUnit7(*this); }
void TextureUnit7State::Capture(IRenderer& renderer) { renderer.GetTextureUnit7(*this); }

}  // namespace Renderer
