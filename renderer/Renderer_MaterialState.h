/*
 * Four colours and a shininess that move to and from the renderer as one State; only the
 * five-value constructor is declared, so there is no default construction.
 */
#pragma once
#include "renderer/Renderer_State.h"
#include "math/Math_Color.h"

namespace Renderer {

// Material colours and shininess of lit surfaces.
class Material : public State {
 public:
  Math::Color ambient;
  Math::Color diffuse;
  Math::Color specular;
  Math::Color emission;
  float shininess;

  Material(const Math::Color& ambient_, const Math::Color& diffuse_, const Math::Color& specular_, const Math::Color& emission_, float shininess_);

  Material* Clone() const override;
  void Apply(IRenderer& renderer) override;
  void Capture(IRenderer& renderer) override;
  void SetDefaults() override;
};

}  // namespace Renderer
