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

// The decoder builds a JPEG Huffman table without checking how many codes
// its size list gives: more than 256 write past the table's arrays. Such
// tables are found here first, by walking the markers as the decoder does
// (header segments by their length, entropy-coded data up to the next
// marker) and reading each table of every DHT segment the way it reads
// them. False when one table holds more than 256 codes.
bool HuffmanTablesFit(const unsigned char* p, std::size_t size)
{
    // The start marker, after any fill bytes.
    std::size_t i = 0;
    if (size == 0 || p[0] != 0xFF)
        return true;
    while (i < size && p[i] == 0xFF)
        ++i;
    if (i >= size || p[i] != 0xD8)
        return true;
    ++i;
    auto at = [&](std::size_t k) -> unsigned { return k < size ? p[k] : 0u; };
    while (i + 1 < size) {
        if (p[i] != 0xFF) {
            ++i;
            continue;
        }
        const unsigned marker = p[i + 1];
        // Fill bytes, stuffed zeros and restart markers carry no length.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        if (marker == 0xD9)
            return true;
        const std::size_t length = (at(i + 2) << 8) | at(i + 3);
        if (marker == 0xC4) {
            long left = static_cast<long>(length) - 2;
            std::size_t j = i + 4;
            while (left > 0) {
                unsigned codes = 0;
                for (std::size_t k = 1; k <= 16; ++k)
                    codes += at(j + k);
                if (codes > 256)
                    return false;
                j += 17 + codes;
                left -= 17 + static_cast<long>(codes);
            }
        }
        i += 2 + length;
    }
    return true;
}

} // namespace

bool ProbePicture(const unsigned char* bytes, std::size_t size, int maxSide, int& width, int& height)
{
    if (bytes == nullptr || size == 0 || size > 0x7FFFFFFF || !HuffmanTablesFit(bytes, size))
        return false;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Reading the header needs the decoder's tables only.
    g_bufferLimit = kBufferSlack;
    const bool known = stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &channels) != 0;
    g_bufferLimit = 0;
    if (!known)
        return false;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
        return false;
    const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    if (pixels > kPixelsWithoutBytes + kPixelsPerByte * size)
        return false;
    width = w;
    height = h;
    return true;
}

bool DecodePicture(const unsigned char* bytes, std::size_t size, int maxSide, Picture& out)
{
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!ProbePicture(bytes, size, maxSide, w, h))
        return false;
    const int length = static_cast<int>(size);
    const std::uint64_t pixels = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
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
