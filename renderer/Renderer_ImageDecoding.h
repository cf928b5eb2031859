#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Image decoding and pixel conversion shared by surfaces, textures and the
// window icon. Pixels are RGBA bytes, rows packed without padding.
namespace Renderer {

// A decoded picture, top row first, alpha untouched.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// True when the upper-cased name ends in ".PNG", ".BMP" or ".JPG".
bool HasDecodableEnding(const char* name);

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& nativePath, std::vector<uint8_t>& bytes);

// Largest side of an image accepted for decoding; the header is checked
// against it before any pixel is decoded.
const int kMaxImageSide = 16384;

// Decodes PNG, BMP or JPEG data; false when the data is not such an image
// or its header claims a size the data cannot hold.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& out);

// Reads and decodes an image file named by an engine path; false when the
// name has no image ending, or the file cannot be read or does not decode.
bool DecodeImageFile(const char* fileName, DecodedImage& out);

// The same file's header only, as DecodeImageFile checks it before decoding:
// cheap enough to look over every picture before the first is needed.
bool ProbeImageFile(const char* fileName, int& width, int& height);

// The header as above and the rest of the file as far as its structure goes
// (PAL::PictureIsWhole), still without decoding: a file cut short or damaged
// fails here instead of becoming the missing-picture pattern when loaded.
bool CheckImageFile(const char* fileName);

// Surface layout: bottom row first; every fully transparent pixel takes the
// average colour of its visible neighbours in the source (alpha stays 0).
void ConvertToSurfacePixels(const DecodedImage& image, std::vector<uint8_t>& out);
// The same into width x height x 4 bytes of caller memory.
void ConvertToSurfacePixels(const DecodedImage& image, uint8_t* out);
// The same bytes in the image's own memory, which then holds the surface.
void ConvertToSurfacePixelsInPlace(DecodedImage& image);

// Scales the whole source picture into the destination size by averaging
// the source area each destination pixel covers.
void ResampleImage(const DecodedImage& source, int width, int height, DecodedImage& out);

// Scales the source into each (width, height) in turn, each with the bytes
// ResampleImage gives; levels nested in the one before reuse its sums.
std::vector<DecodedImage> ResampleLevels(const DecodedImage& source, const std::vector<std::pair<int, int>>& sizes);

// The same levels handed one at a time to take(index, level), each before
// the next is made; the level is only valid during the call (it may be the
// source itself), so a chain never holds more than one level.
void ForEachLevel(const DecodedImage& source, const std::vector<std::pair<int, int>>& sizes,
                  const std::function<void(size_t, const DecodedImage&)>& take);

}  // namespace Renderer
