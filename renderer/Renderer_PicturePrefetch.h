#pragma once
#include <string>
#include <vector>

#include "renderer/Renderer_ImageDecoding.h"

namespace Renderer {

// Pictures decoded on a worker thread before their textures are made, so the
// decoding overlaps work that does not need them (opening the window,
// starting the driver). A texture made from a prefetched file takes the
// decoded picture instead of reading and decoding the file again.
class PicturePrefetch {
 public:
  // Starts decoding the files (engine paths) in turn on one worker thread;
  // a file already waiting is not decoded twice.
  static void Start(const std::vector<std::string>& fileNames);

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
