#pragma once
// Helpers that write small image files into a private temporary folder.
#include <stb_image_write.h>

#include "TempFolder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace RendererTest {

// A folder made once per test program, kept for its run and removed when
// the program ends.
inline const std::string& TempFolder() {
  static const ::TempFolder folder("quill_tests");
  return folder.Path();
}

inline std::string TempPath(const std::string& name) { return TempFolder() + "/" + name; }

// Pixels are RGBA (RGB for BMP and JPEG), top row first.
inline std::string WritePng(const std::string& name, int w, int h, const std::vector<uint8_t>& rgba) {
  std::string path = TempPath(name);
  stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4);
  return path;
}

inline std::string WriteBmp(const std::string& name, int w, int h, const std::vector<uint8_t>& rgb) {
  std::string path = TempPath(name);
  stbi_write_bmp(path.c_str(), w, h, 3, rgb.data());
  return path;
}

inline std::string WriteJpg(const std::string& name, int w, int h, const std::vector<uint8_t>& rgb) {
  std::string path = TempPath(name);
  stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 100);
  return path;
}

inline std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = TempPath(name);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f != nullptr) {
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return bytes;
}

// A solid picture of one colour.
inline std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  std::vector<uint8_t> px;
  for (int i = 0; i < w * h; ++i) {
    px.push_back(r);
    px.push_back(g);
    px.push_back(b);
    px.push_back(a);
  }
  return px;
}

}  // namespace RendererTest
