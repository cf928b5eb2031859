#pragma once
#include "renderer/Renderer_State.h"

namespace Renderer {

// The settings of one texture unit. The fifth number is carried along but
// never sent to the device.
class TexturingState : public State {
 public:
  int mode;          // 0 replace, 1 decal, 2 modulate, other blend
  int filter;        // 0 nearest, 1 linear, other nearest without mipmaps
  int wrapS;         // 0 repeat, 1 clamp, 2 clamp to edge, 3 clamp to border
  int wrapT;
  int extra;
  bool enabled;
  bool generateCoordinates;
  bool oneDimensional;

  TexturingState();

  TexturingState* Clone() const override = 0;
  void Apply(IRenderer& renderer) override = 0;
  void Capture(IRenderer& renderer) override = 0;
  // Leaves coordinate generation and the one-dimensional flag alone.
  void SetDefaults() override;
};

class TextureUnit0State : public TexturingState {
 public:
  TextureUnit0State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit1State : public TexturingState {
 public:
  TextureUnit1State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit2State : public TexturingState {
 public:
  TextureUnit2State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit3State : public TexturingState {
 public:
  TextureUnit3State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit4State : public TexturingState {
 public:
  TextureUnit4State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit5State : public TexturingState {
 public:
  TextureUnit5State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit6State : public TexturingState {
 public:
  TextureUnit6State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

class TextureUnit7State : public TexturingState {
 public:
  TextureUnit7State* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
};

}  // namespace Renderer
