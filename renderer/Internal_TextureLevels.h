#pragma once
// How a texture lays its levels out on the device: shared by the texture
// and by the prefetch that makes the levels ahead of it.
#include <vector>

namespace Renderer {

struct LevelSize {
  int width;
  int height;
  bool operator==(const LevelSize& o) const { return width == o.width && height == o.height; }
};

// Sizes of the levels uploaded for a decoded image: the picture's size, or
// the nearest powers of two without arbitrary-size support, limited to the
// maximum; then halved (at least 1) down to 1 x 1 when mipmapped.
std::vector<LevelSize> TextureLevelSizes(int width, int height, bool mipmaps, bool nonPowerOfTwo,
                                         int maxSize);

// Size of level 0 for a surface uploaded without mipmaps: its own size
// unless a side exceeds the maximum, or arbitrary sizes are unsupported and
// a side is not a power of two; then both sides become the nearest powers
// of two, limited to the maximum.
LevelSize SurfaceUploadSize(int width, int height, bool nonPowerOfTwo, int maxSize);

// How a texture lays out its levels: asked for, and given, together.
struct TextureLevelPlan {
  bool mipmaps = false;
  bool nonPowerOfTwo = false;
  int maxSize = 0;
  bool operator==(const TextureLevelPlan& o) const {
    return mipmaps == o.mipmaps && nonPowerOfTwo == o.nonPowerOfTwo && maxSize == o.maxSize;
  }
};

// The level layout of a texture made now on the current device.
TextureLevelPlan CurrentLevelPlan(bool mipmaps);

}  // namespace Renderer
