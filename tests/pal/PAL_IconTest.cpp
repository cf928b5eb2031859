/*
 * Tests PAL's icon decoding on ICO files built in memory. Each file has a six-byte header, a
 * 16-byte directory entry per image, and then the image data, where each image is either a 32-bit
 * bitmap or a PNG written by stb_image_write. DecodeIcon chooses the entry whose directory size is
 * nearest the wanted size, passes over entries that do not lie in the file, and yields RGBA pixels
 * top row first. Damaged or unknown input makes it return false. CheckIcon also requires every
 * entry, not only the chosen one, to lie whole in the file.
 */
#include "pal/PAL_Icon.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <cstdint>
#include <vector>

namespace {

// Writes the value little-endian, low byte first; Put32 does the same over four bytes.
void Put16(std::vector<unsigned char>& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<unsigned char>& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((v >> (8 * i)) & 0xFF);
}

// A 32-bit icon bitmap of side n whose every pixel is the given BGRA colour,
// except the bottom-left one, which is pure blue.
std::vector<unsigned char> Dib(int n, unsigned char b, unsigned char g, unsigned char r)
{
    // Header fields: size 40, width n, and a height of 2n as ICO bitmaps record it, then 1 plane
    // and 32 bits. The 24 zero bytes complete the 40 bytes (4 + 4 + 4 + 2 + 2 + 24).
    std::vector<unsigned char> d;
    Put32(d, 40);
    Put32(d, n);
    Put32(d, 2 * n);
    Put16(d, 1);
    Put16(d, 32);
    for (int i = 0; i < 24; ++i)
        d.push_back(0);
    for (int row = 0; row < n; ++row) {  // bottom row first
        for (int x = 0; x < n; ++x) {
            bool corner = row == 0 && x == 0;
            // Pixels are stored blue, green, red, alpha, so the marker puts 255 in the first byte.
            d.push_back(corner ? 255 : b);
            d.push_back(corner ? 0 : g);
            d.push_back(corner ? 0 : r);
            d.push_back(255);
        }
    }
    return d;
}

// Output callback for stbi_write_png_to_func; it appends each chunk it is given to the vector
// passed as context.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// A PNG file of side n in one RGB colour.
std::vector<unsigned char> Png(int n, unsigned char r, unsigned char g, unsigned char b)
{
    std::vector<unsigned char> pixels;
    for (int i = 0; i < n * n; ++i)
        pixels.insert(pixels.end(), {r, g, b, 255});
    std::vector<unsigned char> file;
    // Four bytes per pixel, so each row is n * 4 bytes.
    stbi_write_png_to_func(&AppendBytes, &file, n, n, 4, pixels.data(), n * 4);
    return file;
}

struct Entry {
    int side;
    std::vector<unsigned char> payload;
    bool damaged;
};

std::vector<unsigned char> Ico(const std::vector<Entry>& entries)
{
    std::vector<unsigned char> f;
    Put16(f, 0);
    Put16(f, 1);
    Put16(f, static_cast<unsigned>(entries.size()));
    // Image data starts after the header and directory: three entries give 6 + 16 * 3 = 54.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (const auto& e : entries) {
        // Sides of 256 and above are written as 0 in the one-byte width and height fields.
        f.push_back(e.side >= 256 ? 0 : e.side);
        f.push_back(e.side >= 256 ? 0 : e.side);
        f.push_back(0);
        f.push_back(0);
        Put16(f, 1);
        Put16(f, 32);
        Put32(f, static_cast<std::uint32_t>(e.payload.size()));
        // A damaged entry points far beyond the file's end, so its data cannot be read.
        Put32(f, e.damaged ? 0x7FFFFFF0u : offset);
        offset += static_cast<std::uint32_t>(e.payload.size());
    }
    for (const auto& e : entries)
        f.insert(f.end(), e.payload.begin(), e.payload.end());
    return f;
}

TEST(Icon, PicksTheEntryNearestTheWantedSize)
{
    // The third entry claims side 30 and sits nearest 32, but it points past the end. Of the two
    // good entries, 4 is nearer than 2.
    std::vector<unsigned char> file =
        Ico({{4, Dib(4, 0, 0, 200), false}, {2, Dib(2, 0, 200, 0), false}, {30, Dib(3, 9, 9, 9), true}});
    PAL::IconImage image;
    ASSERT_TRUE(PAL::DecodeIcon(file.data(), file.size(), 32, image));
    EXPECT_EQ(image.width, 4);  // the damaged 30 entry is passed over
    EXPECT_EQ(image.height, 4);
    // 4 × 4 pixels at 4 bytes each gives 64.
    ASSERT_EQ(image.pixels.size(), 64u);
    // Top-left pixel: red, as RGBA.
    EXPECT_EQ(image.pixels[0], 200);
    EXPECT_EQ(image.pixels[1], 0);
    EXPECT_EQ(image.pixels[2], 0);
    EXPECT_EQ(image.pixels[3], 255);
    // Bottom-left: the blue marker (rows were flipped to top-first).
    const std::size_t bottomLeft = 3 * 4 * 4;
    EXPECT_EQ(image.pixels[bottomLeft + 0], 0);
    EXPECT_EQ(image.pixels[bottomLeft + 2], 255);

    // A wanted size of 1 lies nearest side 2.
    ASSERT_TRUE(PAL::DecodeIcon(file.data(), file.size(), 1, image));
    EXPECT_EQ(image.width, 2);
}

TEST(Icon, PngEntriesAndPlainImages)
{
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        int preferred;
        int width;
        unsigned char red;
    };
    const std::vector<unsigned char> mixed =
        Ico({{16, Png(2, 10, 0, 0), false}, {32, Png(4, 20, 0, 0), false}, {48, Dib(6, 0, 0, 30), false}});
    const Case cases[] = {
        {"PNG entry nearest the wanted size", mixed, 32, 4, 20},
        {"smaller PNG entry", mixed, 8, 2, 10},
        {"bitmap entry next to PNG ones", mixed, 64, 6, 30},
        {"a plain PNG file", Png(3, 40, 0, 0), 32, 3, 40},
    };
    for (const Case& c : cases) {
        PAL::IconImage image;
        ASSERT_TRUE(PAL::DecodeIcon(c.bytes.data(), c.bytes.size(), c.preferred, image)) << c.what;
        EXPECT_EQ(image.width, c.width) << c.what;
        EXPECT_EQ(image.height, c.width) << c.what;
        ASSERT_EQ(image.pixels.size(), static_cast<std::size_t>(c.width * c.width * 4)) << c.what;
        EXPECT_EQ(image.pixels[0], c.red) << c.what;
        EXPECT_EQ(image.pixels[3], 255) << c.what;
    }
}

TEST(Icon, DamagedFilesAreRefused)
{
    std::vector<unsigned char> good = Ico({{4, Dib(4, 1, 2, 3), false}});
    PAL::IconImage image;
    const struct {
        std::vector<unsigned char> bytes;
        const char* what;
    } cases[] = {
        {std::vector<unsigned char>(good.begin(), good.begin() + 20), "directory cut short"},
        {std::vector<unsigned char>(good.begin(), good.end() - 10), "pixels cut short"},
        {Ico({{4, Dib(4, 1, 2, 3), true}}), "entry past the end"},
        {{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}, "not an image"},
        {{}, "empty"},
        {Ico({{16, std::vector<unsigned char>(40, 0), false}}), "bitmap entry that is not 32-bit"},
        {[] {
             std::vector<unsigned char> cut = Ico({{16, Png(2, 1, 2, 3), false}});
             // Drops the last 5 bytes of the only image, a PNG.
             cut.resize(cut.size() - 5);
             return cut;
         }(),
         "PNG entry cut short"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PAL::DecodeIcon(c.bytes.data(), c.bytes.size(), 32, image)) << c.what;
    EXPECT_FALSE(PAL::LoadIcon("/nonexistent/icon.ico", 32, image));
}

// The check made before the window needs the icon: the entry the window
// takes decodes, and every other entry lies whole in the file too.
TEST(Icon, CheckTakesOnlyWholeIcons)
{
    // The entry the window takes (32) comes first, so a cut at the end
    // leaves it whole.
    const std::vector<unsigned char> ico = Ico({{32, Png(4, 20, 0, 0), false}, {16, Png(2, 10, 0, 0), false}});
    // Removing the final byte truncates the 16 entry, which is stored last, while the 32 entry
    // stays whole.
    const std::vector<unsigned char> lastByteGone(ico.begin(), ico.end() - 1);
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        bool passes;
    } cases[] = {
        {"whole", ico, true},
        {"a plain PNG", Png(3, 40, 0, 0), true},
        {"cut to half", std::vector<unsigned char>(ico.begin(), ico.begin() + ico.size() / 2), false},
        {"the last byte gone, the window's entry whole", lastByteGone, false},
        {"a plain PNG cut short", [] {
             std::vector<unsigned char> png = Png(3, 40, 0, 0);
             png.resize(png.size() - 4);
             return png;
         }(), false},
        {"not an icon", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o', 'n'}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PAL::CheckIcon(c.bytes.data(), c.bytes.size(), PAL::kWindowIconSize), c.passes) << c.what;
    PAL::IconImage image;
    EXPECT_TRUE(PAL::DecodeIcon(lastByteGone.data(), lastByteGone.size(), PAL::kWindowIconSize, image))
        << "the window alone would not notice";
    EXPECT_FALSE(PAL::CheckIconFile("/nonexistent/icon.ico", PAL::kWindowIconSize));
}

} // namespace
