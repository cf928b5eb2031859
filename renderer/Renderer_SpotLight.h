/*
 * Spot light: position, direction defaulting to negative z, exponent, cut-off in degrees
 * defaulting to 180, and attenuation 1, 0, 0.
 */
#pragma once
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Light.h"

namespace Renderer {

class SpotLight : public Light {
 public:
  Math::Vector3D position{0.0f, 0.0f, 0.0f};
  Math::Vector3D direction{0.0f, 0.0f, -1.0f};
  float exponent = 0.0f;
  float cutOff = 180.0f;  // degrees
  float constantAttenuation = 1.0f;
  float linearAttenuation = 0.0f;
  float quadraticAttenuation = 0.0f;
};

}  // namespace Renderer
