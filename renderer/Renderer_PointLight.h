/*
 * Point light: a position at the origin and attenuation factors defaulting to constant 1, linear
 * 0, quadratic 0.
 */
#pragma once
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Light.h"

namespace Renderer {

class PointLight : public Light {
 public:
  Math::Vector3D position{0.0f, 0.0f, 0.0f};
  float constantAttenuation = 1.0f;
  float linearAttenuation = 0.0f;
  float quadraticAttenuation = 0.0f;
};

}  // namespace Renderer
