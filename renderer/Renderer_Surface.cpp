/*
 * Builds in-memory RGBA surfaces from a decoded image file, a raw surface file, a blank size or a
 * generated pattern. The file constructor tries these loaders in turn, so a failed load still
 * yields the 256 x 256 pattern. A loader that fails leaves the members untouched, because the raw
 * loader assigns them only after every check and read has passed.
 */
#include "renderer/Renderer_Surface.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Core_Path.h"
#include "core/Core_RegularFile.h"
#include "renderer/Renderer_ImageDecoding.h"

namespace Renderer {

namespace {

// Largest side a raw surface header may claim.
constexpr int64_t kMaxRawSide = 16384;

// Reads four bytes as little-endian whatever the host order, and memcpy carries the unsigned bits
// into the signed result, so bytes FF FF FF FF read as -1.
int32_t ReadI32(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
               (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  int32_t out;
  std::memcpy(&out, &v, 4);
  return out;
}

}  // namespace

Surface::Surface(const char* fileName) {
  if (LoadWithGdiPlus(fileName)) return;
  // A null or empty name skips the raw loader, though the decoder has already been given it.
  if (fileName != nullptr && fileName[0] != '\0' && LoadRawFile(fileName)) return;
  MakeFallbackPattern();
}

Surface::Surface(int width, int height, int format)
    : m_format(format), m_width(width), m_height(height), m_pitch(width * 4) {
  // A zero or negative side leaves the pixel buffer empty, while the given sizes and pitch are
  // still kept.
  if (width > 0 && height > 0) m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
}

Surface::Surface(const DecodedImage& image)
    : m_format(0), m_width(image.width), m_height(image.height), m_pitch(image.width * 4) {
  ConvertToSurfacePixels(image, m_pixels);
}

Core::Pointer<Surface> SurfaceFromBitmap(const DecodedImage& image) {
  return Core::Pointer<Surface>(new Surface(image));
}

Surface* Surface::Clone() const { return new Surface(*this); }

void Surface::MakeFallbackPattern() {
  m_format = 0;
  m_width = 256;
  m_height = 256;
  m_pitch = 1024;
  m_pixels.resize(256 * 256 * 4);
  uint8_t* p = m_pixels.data();
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j, p += 4) {
      p[0] = p[1] = p[2] = static_cast<uint8_t>(i ^ j);
      p[3] = 255;
    }
}

bool Surface::LoadWithGdiPlus(const char* fileName) {
  DecodedImage image;
  if (!DecodeImageFile(fileName, image)) return false;
  *this = Surface(image);
  return true;
}

bool Surface::LoadRawFile(const char* fileName) {
  std::FILE* file = Core::OpenRegularFile(Core::ToNativePath(fileName));
  if (file == nullptr) return false;
  uint8_t header[16] = {};
  long size = -1;
  // Each step runs only if the one before passed, and the file must hold at least the 16 header
  // bytes. On failure the header stays zeroed, so the fields read below are 0.
  bool ok = std::fseek(file, 0, SEEK_END) == 0 && (size = std::ftell(file)) >= 16 &&
            std::fseek(file, 0, SEEK_SET) == 0 && std::fread(header, 1, 16, file) == 16;
  const int32_t format = ReadI32(&header[0]);
  const int32_t width = ReadI32(&header[4]);
  const int32_t height = ReadI32(&header[8]);
  const int32_t pitch = ReadI32(&header[12]);
  // The header is trusted only as far as the file backs it: a picture of
  // plausible size whose pixels are all there.
  ok = ok && width > 0 && height > 0 && width <= kMaxRawSide && height <= kMaxRawSide;
  const size_t pixelBytes = ok ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
  // Size is at least 16 whenever ok still holds, so the subtraction cannot wrap. For example, a 2
  // x 3 header needs 24 pixel bytes and so a file of 40 bytes or more.
  ok = ok && static_cast<size_t>(size) - 16 >= pixelBytes;
  std::vector<uint8_t> pixels;
  if (ok) {
    pixels.resize(pixelBytes);
    ok = std::fread(pixels.data(), 1, pixelBytes, file) == pixelBytes;
  }
  std::fclose(file);
  if (!ok) return false;
  m_format = format;
  m_width = width;
  m_height = height;
  m_pitch = pitch;
  m_pixels.swap(pixels);
  return true;
}

}  // namespace Renderer
