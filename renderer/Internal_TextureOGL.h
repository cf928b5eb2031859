#pragma once
#include <utility>
#include <vector>

#include "core/Core_String.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_PicturePrefetch.h"
#include "renderer/Renderer_Surface.h"

namespace Renderer {

struct DecodedImage;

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

// The level layout of a texture made now on the current device.
PicturePrefetch::LevelPlan CurrentLevelPlan(bool mipmaps);

// An OpenGL texture loaded once from an image file and shared by name
// through the texture cache.
class TextureOGL : public ITexture {
 public:
  TextureOGL(const char* fileName, bool mipmaps);
  ~TextureOGL() override;

  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  int GetFormat() const override { return m_format; }
  int GetTextureKind() const override { return 1; }
  unsigned int GetHandle() const override { return m_name; }
  void Restore() override;
  void ReleaseHandle() override;
  bool HasMipmaps() const override { return m_mipmapped; }
  const Core::String& GetName() const override { return m_fileName; }

  // Size of the level-0 image actually sent to the device.
  int GetUploadedWidth() const { return m_uploadedWidth; }
  int GetUploadedHeight() const { return m_uploadedHeight; }
  int GetLevelCount() const { return m_levels; }

 private:
  void Load(const char* fileName, bool mipmaps);
  bool LoadWithGdiPlus(const char* fileName, bool mipmaps, bool nonPowerOfTwo, int maxSize);
  // A single level the size of the source is converted in the source's own
  // memory, which is left in surface layout.
  void UploadLevels(DecodedImage& source, const std::vector<std::pair<int, int>>& sizes);
  void UploadConverted(const std::vector<DecodedImage>& levels);
  // A new name bound with room for `count` levels; gives the unpack
  // alignment to put back after the upload.
  int BeginLevels(size_t count);
  void UploadSurface(const Surface& surface, bool mipmaps, bool nonPowerOfTwo, int maxSize);

  int m_width = 0;
  int m_height = 0;
  unsigned int m_name = 0;
  int m_format = 0;
  Core::String m_fileName;
  bool m_mipmapsRequested = false;
  bool m_mipmapped = false;
  int m_uploadedWidth = 0;
  int m_uploadedHeight = 0;
  int m_levels = 0;
};

}  // namespace Renderer
