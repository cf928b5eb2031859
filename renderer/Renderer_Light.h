#pragma once
#include "core/Core_Object.h"
#include "math/Math_Color.h"

namespace Renderer {

// A fixed-function light; the renderer tells the kinds apart by their type.
class Light : public Core::Object {
 public:
  Math::Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
  Math::Color diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  Math::Color specular{1.0f, 1.0f, 1.0f, 1.0f};
  bool enabled = false;
};

}  // namespace Renderer
