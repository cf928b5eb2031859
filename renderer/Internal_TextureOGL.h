#pragma once
#include <utility>
#include <vector>

#include "core/Core_String.h"
#include "renderer/Internal_TextureLevels.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_Surface.h"

namespace Renderer {

struct DecodedImage;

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
  bool LoadWithGdiPlus(const char* fileName, const TextureLevelPlan& plan);
  // A single level the size of the source is converted in the source's own
  // memory, which is left in surface layout.
  void UploadLevels(DecodedImage& source, const std::vector<std::pair<int, int>>& sizes);
  void UploadConverted(const std::vector<DecodedImage>& levels);
  // A new name bound with room for `count` levels; gives the unpack
  // alignment to put back after the upload.
  int BeginLevels(size_t count);
  void UploadSurface(const Surface& surface, const TextureLevelPlan& plan);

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
