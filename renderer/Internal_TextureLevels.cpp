/*
 * Works out the level sizes a texture uploads, from a plan that joins the mipmap request, the
 * renderer's non-power-of-two extension and the device's maximum texture size. TextureLevelSizes
 * gives the whole chain for a decoded image; SurfaceUploadSize gives level 0 of a surface sent
 * without mipmaps.
 */
#include "renderer/Internal_TextureLevels.h"

#include <GL/gl.h>

#include <algorithm>

#include "renderer/Internal_OGLRenderer.h"
#include "renderer/Renderer_PowerOfTwo.h"

namespace Renderer {

namespace {

int Nearest(int n) { return static_cast<int>(NearestPowerOfTwo(static_cast<uint32_t>(n))); }

bool NonPowerOfTwoSupported() {
  Core::Pointer<IRenderer> renderer = GetRenderer();
  auto* gl = dynamic_cast<OGLRenderer*>(renderer.Get());
  return gl != nullptr && gl->IsExtensionSupported("GL_ARB_texture_non_power_of_two");
}

int MaxTextureSize() {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  // A query that yields no positive size falls back to 64.
  return max > 0 ? max : 64;
}

}  // namespace

TextureLevelPlan CurrentLevelPlan(bool mipmaps) {
  TextureLevelPlan plan;
  plan.mipmaps = mipmaps;
  plan.nonPowerOfTwo = NonPowerOfTwoSupported();
  plan.maxSize = MaxTextureSize();
  return plan;
}

std::vector<LevelSize> TextureLevelSizes(int width, int height, bool mipmaps, bool nonPowerOfTwo,
                                         int maxSize) {
  int tw = width, th = height;
  if (!nonPowerOfTwo) {
    tw = Nearest(tw);
    th = Nearest(th);
  }
  // The limit is applied after rounding to powers of two, so a clamped side may still be rounded.
  tw = std::min(tw, maxSize);
  th = std::min(th, maxSize);
  std::vector<LevelSize> levels;
  for (int level = 0; level < 32; ++level) {
    const int s = 1 << level;
    // Each side halves on its own and stops at 1: 256 x 64 gives 256x64, 128x32, 64x16, 32x8,
    // 16x4, 8x2, 4x1, 2x1 and 1x1, nine levels.
    LevelSize size{std::max(1, tw / s), std::max(1, th / s)};
    levels.push_back(size);
    // Without mipmaps only level 0 is listed.
    if (!mipmaps || (size.width == 1 && size.height == 1)) break;
  }
  return levels;
}

LevelSize SurfaceUploadSize(int width, int height, bool nonPowerOfTwo, int maxSize) {
  const bool tooLarge = width > maxSize || height > maxSize;
  const bool unsupported =
      !nonPowerOfTwo && (!IsPowerOfTwo(static_cast<uint32_t>(width)) || !IsPowerOfTwo(static_cast<uint32_t>(height)));
  if (!tooLarge && !unsupported) return LevelSize{width, height};
  return LevelSize{std::min(Nearest(width), maxSize), std::min(Nearest(height), maxSize)};
}

}  // namespace Renderer
