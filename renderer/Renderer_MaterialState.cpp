/*
 * Material state methods: Clone copies all five values, and Apply and Capture move the whole
 * material through the renderer's material calls.
 */
#include "renderer/Renderer_MaterialState.h"

#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

Material::Material(const Math::Color& ambient_, const Math::Color& diffuse_, const Math::Color& specular_, const Math::Color& emission_, float shininess_)
    : ambient(ambient_), diffuse(diffuse_), specular(specular_), emission(emission_), shininess(shininess_) {}

Material* Material::Clone() const { return new (__FILE__, __LINE__) Material(*this); }

void Material::Apply(IRenderer& renderer) { renderer.SetMaterial(*this); }

void Material::Capture(IRenderer& renderer) { renderer.GetMaterial(*this); }

// Ambient becomes 0.2 grey, the rest black and shininess 0; the constructor does not call this, so
// a new material's values come only from its arguments.
void Material::SetDefaults() {
  ambient = Math::Color(0.2f, 0.2f, 0.2f, 1.0f);
  diffuse = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
  specular = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
  emission = Math::Color(0.0f, 0.0f, 0.0f, 1.0f);
  shininess = 0.0f;
}

}  // namespace Renderer
