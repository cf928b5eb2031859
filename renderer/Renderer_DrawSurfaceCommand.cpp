/*
 * Runs a queued surface draw through the OpenGL renderer; given any other renderer, it does
 * nothing.
 */
#include "renderer/Renderer_DrawSurfaceCommand.h"

#include "renderer/Internal_OGLRenderer.h"

namespace Renderer {

void DrawSurfaceCommand::Execute(IRenderer& renderer) {
  if (auto* gl = dynamic_cast<OGLRenderer*>(&renderer))
    gl->DrawSurfaceNow(surface.Get(), x, y, sourceX, sourceY, width, height, flipHorizontally,
                       flipVertically);
}

}  // namespace Renderer
