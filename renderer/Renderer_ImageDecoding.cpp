#include "renderer/Renderer_ImageDecoding.h"

#include "core/Core_Path.h"
#include "core/Core_RegularFile.h"

#include "pal/PAL_Picture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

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
  std::FILE* file = Core::OpenRegularFile(nativePath);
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

bool ProbeImageFile(const char* fileName, int& width, int& height) {
  if (!HasDecodableEnding(fileName)) return false;
  std::vector<uint8_t> bytes;
  return ReadWholeFile(Core::ToNativePath(fileName), bytes) &&
         PAL::ProbePicture(bytes.data(), bytes.size(), kMaxImageSide, width, height);
}

bool CheckImageFile(const char* fileName) {
  if (!HasDecodableEnding(fileName)) return false;
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  return ReadWholeFile(Core::ToNativePath(fileName), bytes) &&
         PAL::ProbePicture(bytes.data(), bytes.size(), kMaxImageSide, width, height) &&
         PAL::PictureIsWhole(bytes.data(), bytes.size());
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

void ConvertToSurfacePixels(const DecodedImage& image, uint8_t* out) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  uint8_t* dst = out;
  for (int y = image.height - 1; y >= 0; --y) {
    const uint8_t* src = &image.pixels[static_cast<size_t>(y) * row];
    std::memcpy(dst, src, row);
    for (int x = 0; x < image.width; ++x, src += 4, dst += 4)
      if (src[3] == 0) BleedTransparentPixel(image, x, y, dst);
  }
}

void ConvertToSurfacePixelsInPlace(DecodedImage& image) {
  // Only transparent pixels change and their colour comes from visible
  // neighbours only, so no pixel read has been written: the bleed needs no
  // copy of the source.
  uint8_t* pixels = image.pixels.data();
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = pixels + (static_cast<size_t>(y) * image.width + x) * 4;
      if (p[3] == 0) BleedTransparentPixel(image, x, y, p);
    }
  const size_t row = static_cast<size_t>(image.width) * 4;
  for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels + top * row, pixels + (top + 1) * row, pixels + bottom * row);
}

void ConvertToSurfacePixels(const DecodedImage& image, std::vector<uint8_t>& out) {
  out.resize(static_cast<size_t>(image.width) * 4 * image.height);
  ConvertToSurfacePixels(image, out.data());
}

namespace {

// When both sides shrink by whole factors every source pixel weighs one, so
// the area average is an exact integer sum rounded half up: the same bytes
// as the weighted path at a fraction of its cost. A coarser level whose
// blocks the finer level's divide evenly sums the finer sums, still exact.
// Sum is 32 bits wide when no block of the picture can overflow it.
template <typename Sum>
struct BlockSums {
  int width = 0, height = 0;
  uint64_t area = 0;  // source pixels per block
  // Left uninitialised: every entry is stored before it is read.
  std::unique_ptr<Sum[]> sums;
  size_t capacity = 0;

  // Room for the current size; keeps what is there when it already fits,
  // so coarser levels can be summed in place.
  void Reserve() {
    const size_t count = static_cast<size_t>(width) * height * 4;
    if (count <= capacity) return;
    sums.reset(new Sum[count]);
    capacity = count;
  }
};

bool Divides(int whole, int part) { return part > 0 && part <= whole && whole % part == 0; }

// Sums each kx-by-ky block of a four-channel grid into one entry; the first
// row of a block stores, so the sums need no clearing beforehand.
template <typename Sum, typename T>
void SumBlocks(const T* grid, int gridWidth, int kx, int ky, BlockSums<Sum>& b) {
  b.Reserve();
  for (int y = 0; y < b.height; ++y) {
    Sum* const row = &b.sums[static_cast<size_t>(y) * b.width * 4];
    for (int iy = 0; iy < ky; ++iy) {
      const T* p = grid + (static_cast<size_t>(y) * ky + iy) * gridWidth * 4;
      Sum* s = row;
      for (int x = 0; x < b.width; ++x, s += 4) {
        Sum block[4] = {0, 0, 0, 0};
        for (int ix = 0; ix < kx; ++ix, p += 4)
          for (int c = 0; c < 4; ++c) block[c] += p[c];
        for (int c = 0; c < 4; ++c) s[c] = iy == 0 ? block[c] : s[c] + block[c];
      }
    }
  }
}

template <typename Sum>
void SumSource(const DecodedImage& source, int width, int height, BlockSums<Sum>& b) {
  const int fx = source.width / width, fy = source.height / height;
  b.width = width;
  b.height = height;
  b.area = static_cast<uint64_t>(fx) * fy;
  SumBlocks(source.pixels.data(), source.width, fx, fy, b);
}

// The finer sums may be the same object as the result's: every block's
// sums are read before the entry they land in is written.
template <typename Sum>
void SumSums(const BlockSums<Sum>& finer, int width, int height, BlockSums<Sum>& b) {
  const int finerWidth = finer.width;
  const int kx = finerWidth / width, ky = finer.height / height;
  b.area = finer.area * kx * ky;
  b.width = width;
  b.height = height;
  SumBlocks(finer.sums.get(), finerWidth, kx, ky, b);
}

// Rounds half up: (2 sum + area) / (2 area), a shift for the usual
// power-of-two areas.
template <typename Sum>
void RoundInto(const Sum* s, size_t count, uint64_t area, uint8_t* d) {
  if ((area & (area - 1)) == 0) {
    int shift = 1;
    while ((uint64_t{1} << (shift - 1)) < area) ++shift;
    for (size_t i = 0; i < count; ++i) d[i] = static_cast<uint8_t>((2 * uint64_t{s[i]} + area) >> shift);
  } else {
    for (size_t i = 0; i < count; ++i) d[i] = static_cast<uint8_t>((2 * uint64_t{s[i]} + area) / (2 * area));
  }
}

template <typename Sum>
void RoundSums(const BlockSums<Sum>& b, DecodedImage& out) {
  out.width = b.width;
  out.height = b.height;
  out.pixels.resize(static_cast<size_t>(b.width) * b.height * 4);
  RoundInto(b.sums.get(), out.pixels.size(), b.area, out.pixels.data());
}

// The level straight from the source, one row of blocks at a time through
// the sums' memory, which afterwards hold nothing to nest in.
template <typename Sum>
void RoundSource(const DecodedImage& source, int width, int height, BlockSums<Sum>& sums, DecodedImage& out) {
  const int fx = source.width / width, fy = source.height / height;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height * 4);
  sums.width = width;
  sums.height = 1;
  sums.area = static_cast<uint64_t>(fx) * fy;
  const size_t blockRow = static_cast<size_t>(source.width) * 4 * fy;
  for (int y = 0; y < height; ++y) {
    SumBlocks(source.pixels.data() + y * blockRow, source.width, fx, fy, sums);
    RoundInto(sums.sums.get(), static_cast<size_t>(width) * 4, sums.area, &out.pixels[static_cast<size_t>(y) * width * 4]);
  }
  sums.area = 0;
}

// Source columns (or rows) a destination pixel covers and their weights,
// the same doubles as computing them pixel by pixel.
struct Span {
  std::vector<int> first;  // per destination column or row, into index and weight
  std::vector<int> index;
  std::vector<double> weight;
};

Span Coverage(int sourceSize, int size) {
  const double scale = static_cast<double>(sourceSize) / size;
  Span span;
  for (int d = 0; d <= size; ++d) {
    span.first.push_back(static_cast<int>(span.index.size()));
    if (d == size) break;
    const double s0 = d * scale, s1 = (d + 1) * scale;
    for (int i = static_cast<int>(s0); i < sourceSize && i < s1; ++i) {
      const double w = std::min<double>(i + 1, s1) - std::max<double>(i, s0);
      if (w <= 0.0) continue;
      span.index.push_back(i);
      span.weight.push_back(w);
    }
  }
  return span;
}

// Area average with fractional weights. Each destination pixel adds its
// terms rows first, then columns, so the doubles and therefore the bytes
// stay those of the plain pixel-by-pixel loop; the weights are worked out
// once per column and per row instead of once per source pixel.
void ResampleWeighted(const DecodedImage& source, int width, int height, DecodedImage& out) {
  const Span columns = Coverage(source.width, width);
  const Span rows = Coverage(source.height, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      double acc[4] = {0, 0, 0, 0};
      double total = 0.0;
      for (int r = rows.first[y]; r < rows.first[y + 1]; ++r) {
        const double wy = rows.weight[r];
        const uint8_t* row = &source.pixels[static_cast<size_t>(rows.index[r]) * source.width * 4];
        for (int c = columns.first[x]; c < columns.first[x + 1]; ++c) {
          const double w = columns.weight[c] * wy;
          const uint8_t* p = row + static_cast<size_t>(columns.index[c]) * 4;
          for (int k = 0; k < 4; ++k) acc[k] += w * p[k];
          total += w;
        }
      }
      uint8_t* d = &out.pixels[(static_cast<size_t>(y) * width + x) * 4];
      for (int k = 0; k < 4; ++k) {
        double v = total > 0.0 ? acc[k] / total + 0.5 : 0.0;
        d[k] = static_cast<uint8_t>(std::min(255.0, std::max(0.0, v)));
      }
    }
  }
}

template <typename Sum>
void ForEachLevelSummedIn(const DecodedImage& source, const std::vector<std::pair<int, int>>& sizes,
                          const std::function<void(size_t, const DecodedImage&)>& take) {
  // One set of sums and one level image serve the whole chain; levels
  // shrink, so they are rarely allocated more than once.
  BlockSums<Sum> sums;
  DecodedImage level;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const int width = sizes[i].first, height = sizes[i].second;
    if (width == source.width && height == source.height) {
      take(i, source);
      continue;
    }
    if (sums.area != 0 && Divides(sums.width, width) && Divides(sums.height, height)) {
      SumSums(sums, width, height, sums);
      RoundSums(sums, level);
    } else if (Divides(source.width, width) && Divides(source.height, height)) {
      // The sums take four entries per block, the source four bytes per
      // pixel: they are kept for the levels below only when smaller, else
      // reading the source again costs less than writing them.
      const uint64_t area = static_cast<uint64_t>(source.width / width) * (source.height / height);
      if (area > sizeof(Sum)) {
        SumSource(source, width, height, sums);
        RoundSums(sums, level);
      } else {
        RoundSource(source, width, height, sums, level);
      }
    } else {
      ResampleImage(source, width, height, level);
      sums.area = 0;
    }
    take(i, level);
  }
}

}  // namespace

void ResampleImage(const DecodedImage& source, int width, int height, DecodedImage& out) {
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
  if (source.width <= 0 || source.height <= 0 || width <= 0 || height <= 0) return;
  if (Divides(source.width, width) && Divides(source.height, height)) {
    BlockSums<uint64_t> sums;
    SumSource(source, width, height, sums);
    return RoundSums(sums, out);
  }
  ResampleWeighted(source, width, height, out);
}

void ForEachLevel(const DecodedImage& source, const std::vector<std::pair<int, int>>& sizes,
                  const std::function<void(size_t, const DecodedImage&)>& take) {
  const uint64_t pixels = static_cast<uint64_t>(std::max(source.width, 0)) * std::max(source.height, 0);
  if (pixels * 255 <= UINT32_MAX)
    ForEachLevelSummedIn<uint32_t>(source, sizes, take);
  else
    ForEachLevelSummedIn<uint64_t>(source, sizes, take);
}

std::vector<DecodedImage> ResampleLevels(const DecodedImage& source, const std::vector<std::pair<int, int>>& sizes) {
  std::vector<DecodedImage> levels(sizes.size());
  ForEachLevel(source, sizes, [&levels](size_t i, const DecodedImage& level) { levels[i] = level; });
  return levels;
}

}  // namespace Renderer
