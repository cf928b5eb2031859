#include "renderer/Internal_TextureOGL.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "renderer/Internal_TextureCache.h"
#include "renderer/Internal_TextureLevels.h"
#include "renderer/Renderer_ImageDecoding.h"
#include "renderer/Renderer_PicturePrefetch.h"
#include "renderer/Renderer_RenderingContext.h"

namespace Renderer {

namespace {

struct Undecoded {
  std::mutex mutex;
  std::vector<std::string> names;
};

Undecoded& UndecodedPictures() {
  static Undecoded undecoded;
  return undecoded;
}

}  // namespace

TextureOGL::TextureOGL(const char* fileName, bool mipmaps) : m_fileName(fileName != nullptr ? fileName : "") {
  Load(m_fileName.c_str(), mipmaps);
  if (TextureCache* cache = TextureCache::Get()) cache->Add(this);
}

TextureOGL::~TextureOGL() {
  if (TextureCache* cache = TextureCache::Get()) cache->Remove(this, m_fileName.c_str());
  ReleaseHandle();
}

void TextureOGL::Restore() {
  // A texture that still holds its name would otherwise leak it.
  ReleaseHandle();
  Load(m_fileName.c_str(), m_mipmapsRequested);
}

void TextureOGL::ReleaseHandle() {
  // The name is forgotten, so a later release or the destructor cannot
  // delete a name the device has since given to another texture.
  if (m_name != 0) glDeleteTextures(1, &m_name);
  m_name = 0;
}

void TextureOGL::Load(const char* fileName, bool mipmaps) {
  const TextureLevelPlan plan = CurrentLevelPlan(mipmaps);
  m_mipmapsRequested = mipmaps;
  m_mipmapped = mipmaps;
  if (LoadWithGdiPlus(fileName, plan)) return;
  if (HasDecodableEnding(fileName)) {
    Undecoded& undecoded = UndecodedPictures();
    std::lock_guard<std::mutex> lock(undecoded.mutex);
    undecoded.names.emplace_back(fileName);
  }
  UploadSurface(Surface(fileName), plan);
}

bool TextureOGL::LoadWithGdiPlus(const char* fileName, const TextureLevelPlan& plan) {
  m_width = 0;
  m_height = 0;
  m_format = 0;
  std::vector<DecodedImage> converted;
  if (PicturePrefetch::TakeLevels(fileName, plan, m_width, m_height, converted)) {
    UploadConverted(converted);
    return true;
  }
  DecodedImage source;
  if (!PicturePrefetch::Take(fileName, source) && !DecodeImageFile(fileName, source)) return false;
  m_width = source.width;
  m_height = source.height;

  // Every level is scaled from the decoded picture, not from the level
  // before it, then converted with the transparent-pixel bleed.
  std::vector<std::pair<int, int>> sizes;
  for (const LevelSize& size :
       TextureLevelSizes(source.width, source.height, plan.mipmaps, plan.nonPowerOfTwo, plan.maxSize))
    sizes.emplace_back(size.width, size.height);
  UploadLevels(source, sizes);
  return true;
}

int TextureOGL::BeginLevels(size_t count) {
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &m_name);
  glBindTexture(GL_TEXTURE_2D, m_name);
  // Told the chain's length first, the device keeps one store for it;
  // guessing from level 0 it may store that level alone and then copy it
  // into a second, whole chain when level 1 arrives.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(count) - 1);
  return alignment;
}

void TextureOGL::UploadLevels(DecodedImage& source, const std::vector<std::pair<int, int>>& sizes) {
  const GLint alignment = BeginLevels(sizes.size());
  if (sizes.size() == 1 && sizes[0].first == source.width && sizes[0].second == source.height) {
    // The picture is the only level: no second buffer the size of it.
    ConvertToSurfacePixelsInPlace(source);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, source.width, source.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 source.pixels.data());
  } else {
    // Each level is made, converted and sent before the next, through one
    // buffer the size of level 0 (the largest), left uninitialised because
    // every level overwrites what it sends.
    std::unique_ptr<uint8_t[]> surface(new uint8_t[static_cast<size_t>(sizes[0].first) * sizes[0].second * 4]);
    ForEachLevel(source, sizes, [&surface](size_t i, const DecodedImage& level) {
      ConvertToSurfacePixels(level, surface.get());
      glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, level.width, level.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, surface.get());
    });
  }
  m_levels = static_cast<int>(sizes.size());
  m_uploadedWidth = sizes[0].first;
  m_uploadedHeight = sizes[0].second;
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Levels made and converted on a picture worker, the way UploadLevels
// makes them: only sent here.
void TextureOGL::UploadConverted(const std::vector<DecodedImage>& levels) {
  const GLint alignment = BeginLevels(levels.size());
  for (size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA, levels[i].width, levels[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[i].pixels.data());
  m_levels = static_cast<int>(levels.size());
  m_uploadedWidth = levels[0].width;
  m_uploadedHeight = levels[0].height;
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void TextureOGL::UploadSurface(const Surface& surface, const TextureLevelPlan& plan) {
  m_width = surface.GetWidth();
  m_height = surface.GetHeight();
  m_format = 0;
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glGenTextures(1, &m_name);
  glBindTexture(GL_TEXTURE_2D, m_name);
  if (plan.mipmaps) {
    m_mipmapped = true;
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, surface.GetPixels());
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    m_uploadedWidth = w;
    m_uploadedHeight = h;
    m_levels = 0;
    for (int s = std::max(w, h); s > 0; s >>= 1) ++m_levels;
  } else {
    m_mipmapped = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    const LevelSize size = SurfaceUploadSize(m_width, m_height, plan.nonPowerOfTwo, plan.maxSize);
    if (size.width != m_width || size.height != m_height) {
      std::vector<uint8_t> buffer(static_cast<size_t>(size.width) * size.height * 4);
      gluScaleImage(GL_RGBA, m_width, m_height, GL_UNSIGNED_BYTE, surface.GetPixels(), size.width, size.height,
                    GL_UNSIGNED_BYTE, buffer.data());
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width, size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface.GetPixels());
    }
    m_uploadedWidth = size.width;
    m_uploadedHeight = size.height;
    m_levels = 1;
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

Core::Pointer<ITexture> CreateTexture(const char* fileName, bool mipmaps) {
  if (fileName == nullptr) fileName = "";
  // Every GL call below needs a context; without one there is no texture.
  if (!RenderingContext::IsAnyCurrent()) return Core::Pointer<ITexture>();
  TextureCache* cache = TextureCache::Get();
  if (cache != nullptr) {
    if (TextureOGL* found = cache->Find(fileName)) return Core::Pointer<ITexture>(found);
  }
  TextureOGL* texture = new TextureOGL(fileName, mipmaps);
  if (cache != nullptr) cache->Insert(fileName, texture);
  return Core::Pointer<ITexture>(texture);
}

std::vector<Core::Pointer<ITexture>> HoldLoadedTextures() {
  std::vector<Core::Pointer<ITexture>> held;
  if (TextureCache* cache = TextureCache::Get())
    for (TextureOGL* texture : cache->GetNamed())
      if (texture->GetRefCount() > 0) held.emplace_back(texture);
  return held;
}

std::vector<std::string> TakeUndecodedPictures() {
  Undecoded& undecoded = UndecodedPictures();
  std::lock_guard<std::mutex> lock(undecoded.mutex);
  std::vector<std::string> names;
  names.swap(undecoded.names);
  return names;
}

}  // namespace Renderer
