/*
 * A light given only by a direction, by default along negative Z.
 */
#pragma once
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Light.h"

namespace Renderer {

class DirectionalLight : public Light {
 public:
  Math::Vector3D direction{0.0f, 0.0f, -1.0f};
};

}  // namespace Renderer
