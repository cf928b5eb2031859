#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace PAL {

// An icon picture, RGBA rows from the top.
struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
};

// Decodes an icon file's bytes: an .ico container (PNG or 32-bit entries;
// the entry nearest the preferred size wins) or a plain PNG, BMP or JPEG
// picture, at most 1024 pixels a side. False for anything else or a damaged
// file.
bool DecodeIcon(const unsigned char* bytes, std::size_t size, int preferredSize, IconImage& out);

// Reads and decodes a native path.
bool LoadIcon(const std::string& path, int preferredSize, IconImage& out);

// The size the system asks a window's icon to be loaded at.
const int kWindowIconSize = 32;

// Whether an icon can be trusted before the window needs it: the entry
// nearest the preferred size decodes, and every entry of an .ico lies whole
// in the file (a PNG entry with its chunks whole), so an icon cut short is
// refused even where the entry the window takes survived the cut.
bool CheckIcon(const unsigned char* bytes, std::size_t size, int preferredSize);

// The same for a native path.
bool CheckIconFile(const std::string& path, int preferredSize);

} // namespace PAL
