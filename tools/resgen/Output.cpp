/*
 * Writes generated files under a root directory and records each relative path in write order for
 * the manifest. prepare creates the parent directories and records the path before anything is
 * written. png writes the file and then hands the surface to thumbnail, which, only when enabled,
 * keeps a downscaled copy that Output owns and frees in its destructor. encodePng produces PNG
 * bytes in memory for files that embed images, and Bytes::f32 stores a float's raw bits through
 * u32.
 */
#include "tools/resgen/Output.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace resgen {

namespace fs = std::filesystem;

Output::Output(std::string root, bool keepThumbnails)
    : root_(std::move(root)), keepThumbnails_(keepThumbnails) {
  // Filesystem errors here throw std::filesystem_error, which main catches as a std::exception.
  fs::create_directories(root_);
}

Output::~Output() {
  for (auto& t : thumbs_) cairo_surface_destroy(t.image);
}

std::string Output::prepare(const std::string& rel) {
  const fs::path path = fs::path(root_) / rel;
  fs::create_directories(path.parent_path());
  // The path is recorded before the write, so a file whose write throws is still in files().
  files_.push_back(rel);
  return path.string();
}

void Output::bytes(const std::string& rel, const std::vector<uint8_t>& data) {
  const std::string path = prepare(rel);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  // A failed open leaves the stream bad, so this single check after the write covers both open and
  // write failures.
  if (!out) throw std::runtime_error("cannot write " + path);
}

void Output::text(const std::string& rel, const std::string& data) {
  // The binary stream writes text byte for byte, with no newline translation.
  bytes(rel, std::vector<uint8_t>(data.begin(), data.end()));
}

void Output::png(const std::string& rel, cairo_surface_t* surface) {
  // Flushing makes pending drawing visible before cairo reads the pixels.
  cairo_surface_flush(surface);
  const std::string path = prepare(rel);
  if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write " + path);
  thumbnail(rel, surface);
}

void Output::thumbnail(const std::string& name, cairo_surface_t* surface) {
  if (!keepThumbnails_) return;
  // At most 180 x 140, kept for the contact sheet.
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  // The scale is never above 1, so small images keep their size. A 256 x 256 image gets min(1,
  // 0.703, 0.547) = 0.547, giving 140 x 140.
  const double scale = std::min(1.0, std::min(180.0 / w, 140.0 / h));
  // Sizes are rounded to the nearest pixel and kept at least 1, so a very thin image still yields
  // a valid surface.
  const int tw = std::max(1, int(w * scale + 0.5)), th = std::max(1, int(h * scale + 0.5));
  cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
  cairo_t* cr = cairo_create(thumb);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // The entry keeps the original size next to the scaled image.
  thumbs_.push_back(Thumbnail{name, w, h, thumb});
}

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* v = static_cast<std::vector<uint8_t>*>(closure);
  // Each chunk cairo emits is appended to the vector passed as closure.
  v->insert(v->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<uint8_t> Output::encodePng(cairo_surface_t* surface) {
  std::vector<uint8_t> out;
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png_stream(surface, appendBytes, &out) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot encode a PNG image");
  return out;
}

void Bytes::f32(float v) {
  uint32_t bits;
  // memcpy copies the float's bit pattern without aliasing issues; u32 then writes it
  // little-endian.
  std::memcpy(&bits, &v, sizeof bits);
  u32(bits);
}

}  // namespace resgen
