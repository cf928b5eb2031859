/*
 * Holds the current renderer as a bare pointer; GetRenderer wraps it in a counted pointer.
 */
#include "renderer/Renderer_IRenderer.h"

namespace Renderer {

namespace {
IRenderer* g_current = nullptr;
}  // namespace

Core::Pointer<IRenderer> GetRenderer() { return Core::Pointer<IRenderer>(g_current); }

void SetCurrentRenderer(IRenderer* renderer) { g_current = renderer; }

void ForgetRenderer(const IRenderer* renderer) {
  // Another renderer made current since then stays current.
  if (g_current == renderer) g_current = nullptr;
}

}  // namespace Renderer
