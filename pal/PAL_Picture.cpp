#include "pal/PAL_Picture.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Largest single buffer the decoder may take for the picture in progress.
thread_local std::size_t g_bufferLimit = 0;

void* LimitedMalloc(std::size_t size)
{
    return size <= g_bufferLimit ? std::malloc(size) : nullptr;
}

void* LimitedRealloc(void* block, std::size_t size)
{
    return size <= g_bufferLimit ? std::realloc(block, size) : nullptr;
}

} // namespace

// A private copy of the decoder with only the formats the engine reads: every
// other format is a way in for damaged files and nothing more.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MALLOC(size) LimitedMalloc(size)
#define STBI_REALLOC(block, size) LimitedRealloc(block, size)
#define STBI_FREE(block) std::free(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wtype-limits"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace PAL {

namespace {

// Deflate expands at most about 1032 times and a BMP holds at least one bit
// a pixel; beyond this many pixels a picture needs more bytes than given.
const std::uint64_t kPixelsWithoutBytes = 1u << 20;
const std::uint64_t kPixelsPerByte = 2048;
// Room for the decoder's tables and line buffers beside the picture.
const std::size_t kBufferSlack = 1u << 20;

} // namespace

bool DecodePicture(const unsigned char* bytes, std::size_t size, int maxSide, Picture& out)
{
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFF)
        return false;
    const int length = static_cast<int>(size);
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reading the header needs the decoder's tables only.
    g_bufferLimit = kBufferSlack;
    const bool known = stbi_info_from_memory(bytes, length, &w, &h, &channels) != 0;
    g_bufferLimit = 0;
    if (!known)
        return false;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return false;
    const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    if (pixels > kPixelsWithoutBytes + kPixelsPerByte * size)
        return false;
    // The picture at 4 bytes a pixel (plus a filter byte a row), or the
    // file itself for compressed data gathered whole, with room to spare.
    const std::uint64_t picture = pixels * 4 + static_cast<std::uint64_t>(h);
    g_bufferLimit = static_cast<std::size_t>(2 * (picture > size ? picture : size)) + kBufferSlack;
    unsigned char* data = stbi_load_from_memory(bytes, length, &w, &h, &channels, 4);
    g_bufferLimit = 0;
    if (data == nullptr)
        return false;
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::free(data);
    return true;
}

} // namespace PAL
