#include "pal/PAL_Picture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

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

std::uint32_t BigEndian32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// The check sum PNG chunks carry (CRC-32 over type and data).
std::uint32_t ChunkCrc(const unsigned char* p, std::size_t size)
{
    static const struct Table {
        std::uint32_t entries[256];
        Table()
        {
            for (std::uint32_t n = 0; n < 256; ++n) {
                std::uint32_t c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entries[n] = c;
            }
        }
    } table;
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table.entries[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

bool PngIsWhole(const unsigned char* p, std::size_t size)
{
    std::size_t at = 8;
    while (size - at >= 12) {
        const std::uint32_t length = BigEndian32(p + at);
        if (length > size - at - 12)
            return false;
        if (ChunkCrc(p + at + 4, length + 4) != BigEndian32(p + at + 8 + length))
            return false;
        if (std::memcmp(p + at + 4, "IEND", 4) == 0)
            return true;
        at += 12 + length;
    }
    return false;
}

// Header segments by their length up to the first scan, then an end marker
// after it: entropy-coded data never holds one (a 0xFF there is followed by
// a zero or a restart number).
bool JpegIsWhole(const unsigned char* p, std::size_t size)
{
    std::size_t i = 2;
    while (i + 3 < size) {
        if (p[i] != 0xFF)
            return false;
        const unsigned marker = p[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        i += 2 + ((std::size_t(p[i + 2]) << 8) | p[i + 3]);
        if (marker == 0xDA)
            break;
    }
    for (; i + 1 < size; ++i)
        if (p[i] == 0xFF && p[i + 1] == 0xD9)
            return true;
    return false;
}

// Uncompressed rows must all be there; compressed ones at least begin.
bool BmpIsWhole(const unsigned char* p, std::size_t size)
{
    if (size < 30)
        return false;
    const std::uint64_t offset = LittleEndian32(p + 10);
    const std::uint32_t header = LittleEndian32(p + 14);
    std::uint64_t width, height, bits, compression = 0;
    if (header == 12) {
        width = p[18] | (p[19] << 8);
        height = p[20] | (p[21] << 8);
        bits = p[24] | (p[25] << 8);
    } else {
        if (size < 34)
            return false;
        width = LittleEndian32(p + 18);
        const std::int32_t h = static_cast<std::int32_t>(LittleEndian32(p + 22));
        height = h < 0 ? std::uint64_t(-std::int64_t(h)) : std::uint64_t(h);
        bits = p[28] | (p[29] << 8);
        compression = LittleEndian32(p + 30);
    }
    // Past any size a decoder takes; keeps the product below in range.
    if (width > (1u << 24) || height > (1u << 24))
        return false;
    if (compression != 0 && compression != 3)
        return offset < size;
    const std::uint64_t row = (width * bits + 31) / 32 * 4;
    return offset + row * height <= size;
}

} // namespace

bool PictureIsWhole(const unsigned char* bytes, std::size_t size)
{
    if (bytes == nullptr || size < 8)
        return false;
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(bytes, png, 8) == 0)
        return PngIsWhole(bytes, size);
    if (bytes[0] == 0xFF && bytes[1] == 0xD8)
        return JpegIsWhole(bytes, size);
    if (bytes[0] == 'B' && bytes[1] == 'M')
        return BmpIsWhole(bytes, size);
    return false;
}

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
