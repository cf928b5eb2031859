#pragma once
// Writes files under the Resources root and remembers what was written:
// the manifest lists every file, and, when a contact sheet is wanted,
// pictures keep a thumbnail for it.
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

struct Thumbnail {
  std::string name;  // path relative to Resources
  int width = 0, height = 0;
  cairo_surface_t* image = nullptr;  // owned
};

class Output {
 public:
  Output(std::string root, bool keepThumbnails);
  ~Output();
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void bytes(const std::string& rel, const std::vector<uint8_t>& data);
  void text(const std::string& rel, const std::string& data);
  void png(const std::string& rel, cairo_surface_t* surface);
  // Shows a picture on the contact sheet under `name` without writing it
  // (an image stored inside another file).
  void thumbnail(const std::string& name, cairo_surface_t* surface);
  // PNG bytes of a surface, for containers such as the icon.
  static std::vector<uint8_t> encodePng(cairo_surface_t* surface);

  const std::vector<std::string>& files() const { return files_; }
  const std::vector<Thumbnail>& thumbnails() const { return thumbs_; }

 private:
  std::string prepare(const std::string& rel);

  std::string root_;
  bool keepThumbnails_;
  std::vector<std::string> files_;
  std::vector<Thumbnail> thumbs_;
};

// Little-endian byte writer for the binary formats.
class Bytes {
 public:
  void u8(uint8_t v) { data.push_back(v); }
  void u16(uint16_t v) {
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
  }
  void u32(uint32_t v) {
    u16(uint16_t(v));
    u16(uint16_t(v >> 16));
  }
  void i32(int32_t v) { u32(uint32_t(v)); }
  void f32(float v);
  void tag(const char* four) {
    for (int i = 0; i < 4; ++i) u8(uint8_t(four[i]));
  }
  void append(const std::vector<uint8_t>& more) { data.insert(data.end(), more.begin(), more.end()); }
  std::vector<uint8_t> data;
};

}  // namespace resgen
