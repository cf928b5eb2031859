/*
 * Locates the Resources directory beside the running program and reads whole files from it. It
 * also decodes little-endian integers and floats from byte vectors and decodes PNGs into RGBA
 * images with stb_image. loadImage chains readFile and decodeImage, and a failure yields an empty
 * vector or a zero-size Image instead of throwing. The byte readers go through vector::at, so
 * reading past the end throws std::out_of_range.
 */
#include "tools/ResourceFiles.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace restest {

const std::string& resourcesDir() {
  static const std::string dir = [] {
    char buf[PATH_MAX];
    // readlink returns a length and writes no terminator, so the string is built from n bytes.
    // This lookup relies on /proc/self/exe, as on Linux.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe = n > 0 ? std::string(buf, size_t(n)) : std::string();
    // If readlink fails, exe is empty and the result is just "/Resources".
    return exe.substr(0, exe.rfind('/')) + "/Resources";
  }();
  return dir;
}

std::string resourcePath(const std::string& rel) { return resourcesDir() + "/" + rel; }

bool fileExists(const std::string& rel) {
  std::ifstream f(resourcePath(rel), std::ios::binary);
  return f.good();
}

std::vector<uint8_t> readFile(const std::string& rel) {
  std::ifstream f(resourcePath(rel), std::ios::binary);
  if (!f) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b.at(at) | (b.at(at + 1) << 8));
}
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(le16(b, at)) | (uint32_t(le16(b, at + 2)) << 16);
}
int32_t les32(const std::vector<uint8_t>& b, size_t at) { return int32_t(le32(b, at)); }
float lef32(const std::vector<uint8_t>& b, size_t at) {
  const uint32_t bits = le32(b, at);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

int Image::inkIn(int x0, int y0, int w, int h) const {
  int count = 0;
  // Only the right and bottom edges are clipped, so x0 and y0 must not be negative.
  for (int y = y0; y < y0 + h && y < height; ++y)
    for (int x = x0; x < x0 + w && x < width; ++x)
      if (alpha(x, y) > 0) ++count;
  return count;
}

Image decodeImage(const std::vector<uint8_t>& bytes) {
  Image img;
  int w = 0, h = 0, n = 0;
  // Requesting four channels makes stb convert any PNG to RGBA, so rgba holds width * height * 4
  // bytes.
  stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &n, 4);
  if (!px) return img;
  img.width = w;
  img.height = h;
  img.rgba.assign(px, px + size_t(w) * h * 4);
  stbi_image_free(px);
  return img;
}

Image loadImage(const std::string& rel) {
  const std::vector<uint8_t> bytes = readFile(rel);
  // A missing or empty file gives a default Image, whose ok() is false.
  if (bytes.empty()) return Image{};
  return decodeImage(bytes);
}

}  // namespace restest
