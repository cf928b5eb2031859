#include "renderer/Renderer_OpenGLExtensions.h"

#include <cstring>

namespace Renderer {

void SplitExtensionString(const char* text, ExtensionList& out) {
  if (text == nullptr) return;
  const char* p = text;
  while (*p != '\0') {
    const char* space = std::strchr(p, ' ');
    if (space == nullptr) {
      out.emplace_back(p);
      break;
    }
    out.emplace_back(p, static_cast<size_t>(space - p));
    p = space + 1;
  }
}

bool HasExtension(const ExtensionList& list, const char* name) {
  for (const std::string& entry : list)
    if (entry == name) return true;
  return false;
}

void OpenGLExtensions::Fill() {
  gl.clear();
  wgl.clear();
  // Only the window-system list belongs to the context, and this platform's
  // window system publishes no extension string through it.
}

}  // namespace Renderer
