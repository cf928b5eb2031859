#pragma once
#include "core/Core_Object.h"

namespace Renderer {

class IRenderer;

// A 2D operation queued during a frame and run when the frame is presented.
class RasterCommand : public Core::Object {
 public:
  virtual void Execute(IRenderer& renderer) = 0;
};

}  // namespace Renderer
