/*
 * Loads an icon file as a surface: reads the file, pulls out its PNG picture, decodes it and wraps
 * the pixels.
 */
#include "renderer/Renderer_Icon.h"

#include <vector>

#include "core/Core_Path.h"
#include "renderer/Renderer_ImageDecoding.h"

namespace Renderer {

Core::Pointer<Surface> LoadIconSurface(const char* fileName) {
  // Every failing step, a null name included, returns an empty pointer.
  if (fileName == nullptr) return Core::Pointer<Surface>();
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(Core::ToNativePath(fileName), bytes)) return Core::Pointer<Surface>();
  std::vector<uint8_t> png;
  if (!ExtractPngFromIcon(bytes.data(), bytes.size(), png)) return Core::Pointer<Surface>();
  DecodedImage image;
  if (!DecodeImage(png.data(), png.size(), image)) return Core::Pointer<Surface>();
  return Core::Pointer<Surface>(new Surface(image));
}

}  // namespace Renderer
