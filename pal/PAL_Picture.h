#pragma once

#include <cstddef>
#include <vector>

namespace PAL {

// A decoded picture, RGBA rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Decodes PNG, BMP or JPEG bytes. The header's size is checked before any
// pixel is decoded: each side at most maxSide, and no more pixels than such
// a file can describe; the decoder's own buffers are held to what that size
// needs. False for other formats, damaged data or an implausible size.
bool DecodePicture(const unsigned char* bytes, std::size_t size, int maxSide, Picture& out);

// The checks DecodePicture makes before it decodes a pixel: a PNG, BMP or
// JPEG header of a plausible size. Gives the picture's size.
bool ProbePicture(const unsigned char* bytes, std::size_t size, int maxSide, int& width, int& height);

// Whether the bytes hold all that the picture's own structure describes,
// without decoding a pixel: a PNG's chunks each whole with the right check
// sum, up to its end chunk; a JPEG's scan up to its end marker; a BMP's pixel
// rows. Catches a file cut short or damaged in transit, which a header
// alone does not show.
bool PictureIsWhole(const unsigned char* bytes, std::size_t size);

} // namespace PAL
