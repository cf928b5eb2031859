/*
 * Decodes window icons into top-down RGBA rows. An .ico file has a 6-byte header followed by
 * 16-byte entries, each giving a width byte, a length at offset 8 and a data offset at offset 12.
 * DecodeIcon picks the entry nearest the preferred size and decodes it as PNG through
 * DecodePicture, or as a raw 32-bit DIB. Any non-ico input goes whole to DecodePicture. CheckIcon
 * also requires every entry to lie whole in the file before decoding, and both file functions read
 * through ReadRegularFile, capped at kMaxIconFileBytes.
 */
#include "pal/PAL_Icon.h"

#include "pal/PAL_Picture.h"
#include "pal/PAL_SafeFile.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace PAL {

namespace {

// Little-endian readers, the byte order of .ico headers and DIBs.
std::uint32_t U16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Icons are small: a side beyond this is a damaged header.
const int kMaxIconSide = 1024;

bool DecodeImage(const unsigned char* bytes, std::size_t size, IconImage& out)
{
    Picture picture;
    if (!DecodePicture(bytes, size, kMaxIconSide, picture))
        return false;
    out.width = picture.width;
    out.height = picture.height;
    // Swapping moves the decoded pixels without copying them.
    out.pixels.swap(picture.pixels);
    return true;
}

// A 32-bit bottom-up BGRA bitmap whose header height counts the AND mask too.
bool DecodeDib(const unsigned char* bytes, std::size_t size, IconImage& out)
{
    if (size < 40 || U32(bytes) < 40)
        return false;
    const std::int32_t width = static_cast<std::int32_t>(U32(bytes + 4));
    // The stored height covers colour rows plus the AND mask, so it is halved. A 32x32 entry
    // stores 64.
    const std::int32_t height = static_cast<std::int32_t>(U32(bytes + 8)) / 2;
    const std::uint32_t bpp = U16(bytes + 14);
    const std::uint32_t headerSize = U32(bytes);
    if (bpp != 32 || width <= 0 || height <= 0 || width > 1024 || height > 1024)
        return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    // Checking headerSize against size first keeps the subtraction from wrapping. A 32x32 entry
    // needs 4096 bytes after its header.
    if (headerSize > size || size - headerSize < rowBytes * static_cast<std::size_t>(height))
        return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(rowBytes * static_cast<std::size_t>(height));
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows are stored bottom-up, so output row 0 reads the last stored row.
        const unsigned char* src = bytes + headerSize + rowBytes * static_cast<std::size_t>(height - 1 - row);
        unsigned char* dst = &out.pixels[rowBytes * static_cast<std::size_t>(row)];
        for (std::int32_t x = 0; x < width; ++x) {
            // Swaps bytes 0 and 2 to turn BGRA into RGBA; alpha stays in place.
            dst[4 * x + 0] = src[4 * x + 2];
            dst[4 * x + 1] = src[4 * x + 1];
            dst[4 * x + 2] = src[4 * x + 0];
            dst[4 * x + 3] = src[4 * x + 3];
        }
    }
    return true;
}

bool IsIco(const unsigned char* bytes, std::size_t size)
{
    // Requires the reserved word 0, type 1 and at least one entry.
    return size >= 6 && U16(bytes) == 0 && U16(bytes + 2) == 1 && U16(bytes + 4) > 0;
}

bool IsPng(const unsigned char* bytes, std::size_t size)
{
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(bytes, png, 8) == 0;
}

// Every entry inside the file, a PNG entry whole; a plain picture whole.
bool IconIsWhole(const unsigned char* bytes, std::size_t size)
{
    if (!IsIco(bytes, size))
        return PictureIsWhole(bytes, size);
    const std::uint32_t count = U16(bytes + 4);
    if (size < 6 + 16 * static_cast<std::size_t>(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = bytes + 6 + 16 * i;
        const std::uint32_t length = U32(e + 8);
        const std::uint32_t offset = U32(e + 12);
        // Unlike DecodeIcon, which skips a damaged entry, this check refuses the whole file over
        // one.
        if (offset > size || length > size - offset || length == 0)
            return false;
        if (IsPng(bytes + offset, length) && !PictureIsWhole(bytes + offset, length))
            return false;
    }
    return true;
}

// Icons are small; a file far larger is no icon of ours.
const std::size_t kMaxIconFileBytes = 64u << 20;

} // namespace

bool DecodeIcon(const unsigned char* bytes, std::size_t size, int preferredSize, IconImage& out)
{
    if (!bytes)
        return false;
    if (!IsIco(bytes, size))
        return DecodeImage(bytes, size, out);

    const std::uint32_t count = U16(bytes + 4);
    if (size < 6 + 16 * static_cast<std::size_t>(count))
        return false;
    int best = -1;
    int bestDistance = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* e = bytes + 6 + 16 * i;
        // A width byte of 0 means 256 pixels.
        const int side = e[0] == 0 ? 256 : e[0];
        const std::uint32_t length = U32(e + 8);
        const std::uint32_t offset = U32(e + 12);
        if (offset > size || length > size - offset || length == 0)
            continue;  // damaged entry
        const int distance = std::abs(side - preferredSize);
        // Strict less-than keeps the earlier entry on a tie. For a preferred 32, entries of 16 and
        // 48 both score 16, so the 16 entry wins.
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    if (best < 0)
        return false;
    const unsigned char* e = bytes + 6 + 16 * best;
    const unsigned char* payload = bytes + U32(e + 12);
    const std::size_t length = U32(e + 8);
    // PNG entries are detected by their signature; anything else is treated as a DIB.
    if (IsPng(payload, length))
        return DecodeImage(payload, length, out);
    return DecodeDib(payload, length, out);
}

bool LoadIcon(const std::string& path, int preferredSize, IconImage& out)
{
    std::string contents;
    if (!ReadRegularFile(path, kMaxIconFileBytes, contents))
        return false;
    return DecodeIcon(reinterpret_cast<const unsigned char*>(contents.data()), contents.size(), preferredSize, out);
}

bool CheckIcon(const unsigned char* bytes, std::size_t size, int preferredSize)
{
    IconImage image;
    // The whole-file check runs first so that a truncated icon is refused before anything is
    // decoded.
    return bytes && IconIsWhole(bytes, size) && DecodeIcon(bytes, size, preferredSize, image);
}

bool CheckIconFile(const std::string& path, int preferredSize)
{
    std::string contents;
    if (!ReadRegularFile(path, kMaxIconFileBytes, contents))
        return false;
    return CheckIcon(reinterpret_cast<const unsigned char*>(contents.data()), contents.size(), preferredSize);
}

} // namespace PAL
