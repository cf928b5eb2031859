#pragma once
#include "core/Core_Pointer.h"
#include "renderer/Renderer_RasterCommand.h"
#include "renderer/Renderer_Surface.h"

namespace Renderer {

// Draws (part of) a surface in window pixels when the frame is presented.
class DrawSurfaceCommand : public RasterCommand {
 public:
  Core::Pointer<Surface> surface;
  int x = 0;
  int y = 0;
  int sourceX = 0;
  int sourceY = 0;
  int width = 0;
  int height = 0;
  bool flipHorizontally = false;
  bool flipVertically = false;

  void Execute(IRenderer& renderer) override;
};

}  // namespace Renderer
