#pragma once
#include <string>
#include <vector>

namespace Renderer {

using ExtensionList = std::vector<std::string>;

// Splits a driver's extension string at single spaces: two spaces in a row
// give an empty name, a trailing space adds nothing. A null string adds
// nothing.
void SplitExtensionString(const char* text, ExtensionList& out);

bool HasExtension(const ExtensionList& list, const char* name);

// The extension lists of a rendering context: GL names and window-system
// names (the latter has no source here and stays empty).
struct OpenGLExtensions {
  ExtensionList gl;
  ExtensionList wgl;

  // Empties both lists; only the window-system list would be read here, and
  // it has no source on this platform.
  void Fill();
};

}  // namespace Renderer
