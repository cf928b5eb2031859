#pragma once
#include <string>
#include <vector>

#include "renderer/Internal_TextureLevels.h"
#include "renderer/Renderer_ImageDecoding.h"

namespace Renderer {

// Pictures decoded on worker threads before their textures are made, so the
// decoding overlaps work that does not need them (opening the window,
// starting the driver, making the textures of the pictures before). A
// texture made from a prefetched file takes the decoded picture instead of
// reading and decoding the file again.
class PicturePrefetch {
 public:
  // Starts decoding the files (engine paths), the largest first, on up to four
  // worker threads (a core is left to the caller); a file already waiting,
  // or whose texture is made already, is not decoded again.
  static void Start(const std::vector<std::string>& fileNames);

  // The same for textures about to be made with a rendering context current:
  // the workers also make each picture's levels as a texture made with
  // `mipmaps` on this device lays them out, converted for upload, so the
  // texture only sends them.
  static void StartForTextures(const std::vector<std::string>& fileNames, bool mipmaps);

  // The levels made for fileName under `plan` (see StartForTextures) and
  // the picture's own size, waiting while a worker makes them. False, and
  // nothing taken, when the file was not asked for with that plan; false
  // too when it does not decode.
  static bool TakeLevels(const char* fileName, const TextureLevelPlan& plan, int& width, int& height,
                         std::vector<DecodedImage>& levels);

  // The decoded picture of fileName, waiting while the worker decodes it;
  // one the worker has not begun is decoded here instead of waiting behind
  // the others. False when the file was not asked for (or was taken
  // already) or does not decode.
  static bool Take(const char* fileName, DecodedImage& out);

  // Waits for the worker and frees the pictures nobody took.
  static void Drop();

  // Files asked for and not yet taken or dropped.
  static size_t Pending();
};

}  // namespace Renderer
