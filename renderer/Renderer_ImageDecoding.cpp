#include "renderer/Renderer_ImageDecoding.h"

#include "core/Core_Path.h"

#include "pal/PAL_Picture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace Renderer {

bool HasDecodableEnding(const char* name) {
  if (name == nullptr) return false;
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.size() < 4) return false;
  std::string ending = upper.substr(upper.size() - 4);
  return ending == ".PNG" || ending == ".BMP" || ending == ".JPG";
}

bool ReadWholeFile(const std::string& nativePath, std::vector<uint8_t>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(nativePath.c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(size));
    ok = size == 0 || std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  if (!ok) bytes.clear();
  return ok;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out) {
  PAL::Picture picture;
  if (!PAL::DecodePicture(data, size, kMaxImageSide, picture)) return false;
  out.width = picture.width;
  out.height = picture.height;
  out.pixels.swap(picture.pixels);
  return true;
}

bool DecodeImageFile(const char* fileName, DecodedImage& out) {
  if (!HasDecodableEnding(fileName)) return false;
  std::vector<uint8_t> bytes;
  return ReadWholeFile(Core::ToNativePath(fileName), bytes) && DecodeImage(bytes.data(), bytes.size(), out);
}

namespace {

// Colour of a transparent pixel from its eight neighbours in the source;
// positions outside the picture count as fully transparent.
void BleedTransparentPixel(const DecodedImage& image, int x, int y, uint8_t* rgb) {
  static const int kOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0},
                                     {1, 1},   {0, 1},  {-1, 1}, {-1, 0}};
  float sum[3] = {0.0f, 0.0f, 0.0f};
  int count = 0;
  for (const auto& o : kOffsets) {
    int nx = x + o[0], ny = y + o[1];
    if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height) continue;
    const uint8_t* p = &image.pixels[(static_cast<size_t>(ny) * image.width + nx) * 4];
    if (p[3] == 0) continue;
    ++count;
    for (int c = 0; c < 3; ++c) sum[c] += p[c];
  }
  if (count == 0) return;
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(sum[c] / static_cast<float>(count));
}

}  // namespace

void ConvertToSurfacePixels(const DecodedImage& image, std::vector<uint8_t>& out) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  out.resize(row * image.height);
  uint8_t* dst = out.data();
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* src = &image.pixels[static_cast<size_t>(y) * row];
    for (int x = 0; x < image.width; ++x, src += 4, dst += 4) {
      std::memcpy(dst, src, 4);
      if (src[3] == 0) BleedTransparentPixel(image, x, y, dst);
    }
  }
}

namespace {

// When both sides shrink by whole factors every source pixel weighs one, so
// the area average is an exact integer sum rounded half up: the same bytes
// as the weighted path at a fraction of its cost. A coarser level whose
// blocks the finer level's divide evenly sums the finer sums, still exact.
struct BlockSums {
  int width = 0, height = 0;
  uint64_t area = 0;  // source pixels per block
  std::vector<uint64_t> sums;
};

bool Divides(int whole, int part) { return part > 0 && part <= whole && whole % part == 0; }

// Adds each kx-by-ky block of a four-channel grid into one entry of the sums.
template <typename T>
void AddBlocks(const T* grid, int gridWidth, int gridHeight, int kx, int ky, BlockSums& b) {
  for (int gy = 0; gy < gridHeight; ++gy) {
    const T* p = grid + static_cast<size_t>(gy) * gridWidth * 4;
    uint64_t* s = &b.sums[static_cast<size_t>(gy / ky) * b.width * 4];
    for (int x = 0; x < b.width; ++x, s += 4)
      for (int ix = 0; ix < kx; ++ix, p += 4)
        for (int c = 0; c < 4; ++c) s[c] += p[c];
  }
}

BlockSums SumSource(const DecodedImage& source, int width, int height) {
  const int fx = source.width / width, fy = source.height / height;
  BlockSums b{width, height, static_cast<uint64_t>(fx) * fy, std::vector<uint64_t>(static_cast<size_t>(width) * height * 4)};
  AddBlocks(source.pixels.data(), source.width, source.height, fx, fy, b);
  return b;
}

BlockSums SumSums(const BlockSums& finer, int width, int height) {
  const int kx = finer.width / width, ky = finer.height / height;
  BlockSums b{width, height, finer.area * kx * ky, std::vector<uint64_t>(static_cast<size_t>(width) * height * 4)};
  AddBlocks(finer.sums.data(), finer.width, finer.height, kx, ky, b);
  return b;
}

void RoundSums(const BlockSums& b, DecodedImage& out) {
  out.width = b.width;
  out.height = b.height;
  out.pixels.resize(b.sums.size());
  for (size_t i = 0; i < b.sums.size(); ++i)
    out.pixels[i] = static_cast<uint8_t>((2 * b.sums[i] + b.area) / (2 * b.area));
}

}  // namespace

void ResampleImage(const DecodedImage& source, int width, int height, DecodedImage& out) {
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return;
  if (Divides(source.width, width) && Divides(source.height, height))
    return RoundSums(SumSource(source, width, height), out);
  const double sx = static_cast<double>(source.width) / width;
  const double sy = static_cast<double>(source.height) / height;
  for (int y = 0; y < height; ++y) {
    const double y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < width; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx;
      double acc[4] = {0, 0, 0, 0};
      double total = 0.0;
      for (int iy = static_cast<int>(y0); iy < source.height && iy < y1; ++iy) {
        const double wy = std::min<double>(iy + 1, y1) - std::max<double>(iy, y0);
        if (wy <= 0.0) continue;
        for (int ix = static_cast<int>(x0); ix < source.width && ix < x1; ++ix) {
          const double wx = std::min<double>(ix + 1, x1) - std::max<double>(ix, x0);
          if (wx <= 0.0) continue;
          const double w = wx * wy;
          const uint8_t* p = &source.pixels[(static_cast<size_t>(iy) * source.width + ix) * 4];
          for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
          total += w;
        }
      }
      uint8_t* d = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
      for (int c = 0; c < 4; ++c) {
        double v = total > 0.0 ? acc[c] / total + 0.5 : 0.0;
        d[c] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, v)));
      }
    }
  }
}

std::vector<DecodedImage> ResampleLevels(const DecodedImage& source, const std::vector<std::pair<int, int>>& sizes) {
  std::vector<DecodedImage> levels(sizes.size());
  BlockSums previous;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int width = sizes[i].first, height = sizes[i].second;
    if (width == source.width && height == source.height) {
      levels[i] = source;
    } else if (previous.area != 0 && Divides(previous.width, width) && Divides(previous.height, height)) {
      previous = SumSums(previous, width, height);
      RoundSums(previous, levels[i]);
    } else if (Divides(source.width, width) && Divides(source.height, height)) {
      previous = SumSource(source, width, height);
      RoundSums(previous, levels[i]);
    } else {
      ResampleImage(source, width, height, levels[i]);
      previous = BlockSums();
    }
  }
  return levels;
}

}  // namespace Renderer
