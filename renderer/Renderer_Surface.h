#pragma once
#include <cstdint>
#include <vector>

#include "core/Core_Object.h"
#include "core/Core_Pointer.h"

namespace Renderer {

struct DecodedImage;

// An RGBA picture in memory as the device takes it: four bytes per pixel
// (red, green, blue, alpha), rows packed, bottom row first.
class Surface : public Core::Object {
 public:
  // A PNG, BMP or JPEG file (by its ending), else a raw surface file, else
  // the fallback pattern. The name is an engine path ("\\Resources\\...").
  explicit Surface(const char* fileName);
  // A blank (all zero) surface.
  Surface(int width, int height, int format);
  // A decoded picture, converted to the surface layout.
  explicit Surface(const DecodedImage& image);

  Surface* Clone() const override;

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetFormat() const { return m_format; }
  int GetPitch() const { return m_pitch; }
  uint8_t* GetPixels() { return m_pixels.data(); }
  const uint8_t* GetPixels() const { return m_pixels.data(); }

  // 256 x 256 grey pattern: row i, column j holds i XOR j, alpha 255.
  void MakeFallbackPattern();
  // False when the name has no image ending or the file does not decode.
  bool LoadWithGdiPlus(const char* fileName);
  // False when the file is missing or not a well-formed raw surface.
  bool LoadRawFile(const char* fileName);

 private:
  int m_format = 0;
  int m_width = 0;
  int m_height = 0;
  int m_pitch = 0;
  std::vector<uint8_t> m_pixels;
};

// A new surface holding the decoded picture in the surface layout.
Core::Pointer<Surface> SurfaceFromBitmap(const DecodedImage& image);

}  // namespace Renderer
