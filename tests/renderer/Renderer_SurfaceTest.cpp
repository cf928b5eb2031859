#include <gtest/gtest.h>

#include "renderer/Renderer_ImageDecoding.h"
#include "renderer/Renderer_Surface.h"
#include "Renderer_TestImages.h"

namespace {

using RendererTest::PutU32;

// Pixel (x, y) of a surface, y counted from the bottom row.
std::vector<int> At(const Renderer::Surface& s, int x, int y) {
  const uint8_t* p = s.GetPixels() + (static_cast<size_t>(y) * s.GetWidth() + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

Renderer::DecodedImage Image(int w, int h, std::vector<uint8_t> pixels) {
  Renderer::DecodedImage image;
  image.width = w;
  image.height = h;
  image.pixels = std::move(pixels);
  return image;
}

TEST(SurfaceConversion, TransparentPixelTakesTheAverageOfVisibleNeighbours) {
  // Middle row: (200,0,0) | transparent (9,9,9) | (101,50,0); other pixels
  // fully transparent.
  std::vector<uint8_t> px(3 * 3 * 4, 0);
  auto set = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    uint8_t* p = &px[(y * 3 + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  };
  set(0, 1, 200, 0, 0, 255);
  set(1, 1, 9, 9, 9, 0);
  set(2, 1, 101, 50, 0, 128);
  Renderer::Surface surface(Image(3, 3, px));
  // The middle row stays the middle row in the bottom-first layout.
  EXPECT_EQ(At(surface, 1, 1), (std::vector<int>{150, 25, 0, 0}));
  // Visible pixels are never changed, half-transparent ones included.
  EXPECT_EQ(At(surface, 2, 1), (std::vector<int>{101, 50, 0, 128}));
}

TEST(SurfaceConversion, BledPixelsDoNotFeedEachOther) {
  // One visible pixel at the left of a row of four transparent ones.
  std::vector<uint8_t> px = {90, 60, 30, 255, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
  Renderer::Surface surface(Image(4, 1, px));
  EXPECT_EQ(At(surface, 1, 0), (std::vector<int>{90, 60, 30, 0}));
  // Its only visible neighbours are transparent: keeps its stored colour.
  EXPECT_EQ(At(surface, 2, 0), (std::vector<int>{2, 2, 2, 0}));
  EXPECT_EQ(At(surface, 3, 0), (std::vector<int>{3, 3, 3, 0}));
}

TEST(SurfaceConversion, RowsAreStoredBottomFirst) {
  std::vector<uint8_t> px = {10, 20, 30, 255, 40, 50, 60, 255};  // 1 x 2, top then bottom
  Core::Pointer<Renderer::Surface> surface = Renderer::SurfaceFromBitmap(Image(1, 2, px));
  EXPECT_EQ(surface->GetFormat(), 0);
  EXPECT_EQ(surface->GetPitch(), 4);
  EXPECT_EQ(At(*surface, 0, 0), (std::vector<int>{40, 50, 60, 255}));
  EXPECT_EQ(At(*surface, 0, 1), (std::vector<int>{10, 20, 30, 255}));
}

// Converting in the picture's own memory (a texture's only level) must give
// the bytes of converting into another buffer: transparent pixels next to
// transparent ones, at the edges, odd and even row counts.
TEST(SurfaceConversion, InPlaceGivesTheSameBytes) {
  const struct {
    int w, h;
    unsigned transparentInEight;  // transparent pixels per eight, about
  } cases[] = {{1, 1, 8}, {4, 1, 4}, {1, 4, 4}, {3, 3, 3}, {5, 4, 5}, {7, 5, 2}, {16, 9, 4}, {6, 6, 0}, {5, 3, 8}};
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<uint8_t> px(static_cast<size_t>(c.w) * c.h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      for (int k = 0; k < 3; ++k) px[i + k] = static_cast<uint8_t>(next() >> 24);
      px[i + 3] = (next() >> 29) < c.transparentInEight ? 0 : static_cast<uint8_t>(1 + (next() >> 25));
    }
    Renderer::DecodedImage image = Image(c.w, c.h, px);
    std::vector<uint8_t> expected;
    Renderer::ConvertToSurfacePixels(image, expected);
    Renderer::ConvertToSurfacePixelsInPlace(image);
    EXPECT_EQ(image.width, c.w);
    EXPECT_EQ(image.height, c.h);
    EXPECT_EQ(image.pixels, expected);
  }
}

TEST(Surface, MissingOrEmptyNameGivesTheFallbackPattern) {
  for (const char* name : {"", "/nonexistent/folder/picture.png", "/nonexistent/raw.surface"}) {
    Renderer::Surface surface(name);
    ASSERT_EQ(surface.GetWidth(), 256) << name;
    ASSERT_EQ(surface.GetHeight(), 256) << name;
    EXPECT_EQ(surface.GetPitch(), 1024) << name;
    EXPECT_EQ(At(surface, 0, 0), (std::vector<int>{0, 0, 0, 255})) << name;
    EXPECT_EQ(At(surface, 5, 3), (std::vector<int>{6, 6, 6, 255})) << name;
    EXPECT_EQ(At(surface, 255, 0), (std::vector<int>{255, 255, 255, 255})) << name;
  }
}

TEST(Surface, DecodesPngWhateverTheCaseOfItsEnding) {
  std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 7, 8, 9, 0};
  for (const char* name : {"two.png", "two_upper.PNG", "two_mixed.Png"}) {
    std::string path = RendererTest::WritePng(name, 2, 2, px);
    Renderer::Surface surface(path.c_str());
    ASSERT_EQ(surface.GetWidth(), 2) << name;
    ASSERT_EQ(surface.GetHeight(), 2) << name;
    EXPECT_EQ(surface.GetFormat(), 0);
    // Bottom row first: the picture's second row (blue, transparent).
    EXPECT_EQ(At(surface, 0, 0), (std::vector<int>{0, 0, 255, 255})) << name;
    EXPECT_EQ(At(surface, 0, 1), (std::vector<int>{255, 0, 0, 255})) << name;
    // Transparent pixel bled from red, green and blue.
    EXPECT_EQ(At(surface, 1, 0), (std::vector<int>{85, 85, 85, 0})) << name;
  }
}

TEST(Surface, DecodesBmpAndJpegToo) {
  // 8 x 8: the top half red, the bottom half blue.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      rgb.push_back(y < 4 ? 255 : 0);
      rgb.push_back(0);
      rgb.push_back(y < 4 ? 0 : 255);
    }
  const struct {
    const char* name;
    std::string (*write)(const std::string&, int, int, const std::vector<uint8_t>&);
    int tolerance;  // JPEG is lossy
  } table[] = {{"picture.bmp", RendererTest::WriteBmp, 0},
               {"picture.jpg", RendererTest::WriteJpg, 24},
               {"PICTURE_UPPER.JPG", RendererTest::WriteJpg, 24}};
  for (const auto& c : table) {
    std::string path = c.write(c.name, 8, 8, rgb);
    Renderer::Surface surface(path.c_str());
    ASSERT_EQ(surface.GetWidth(), 8) << c.name;
    ASSERT_EQ(surface.GetHeight(), 8) << c.name;
    // Bottom row first: row 0 of the surface is blue, row 7 red; opaque.
    const std::vector<int> bottom = At(surface, 3, 1), top = At(surface, 3, 6);
    EXPECT_NEAR(bottom[0], 0, c.tolerance) << c.name;
    EXPECT_NEAR(bottom[2], 255, c.tolerance) << c.name;
    EXPECT_NEAR(top[0], 255, c.tolerance) << c.name;
    EXPECT_NEAR(top[2], 0, c.tolerance) << c.name;
    EXPECT_EQ(top[3], 255) << c.name;
  }
}

// The start-up check of a picture file: a whole file passes; one cut short
// (to half, or by its last byte) or with a byte changed in its data fails,
// though its header still reads.
TEST(Surface, CheckImageFileTakesOnlyWholeFiles) {
  std::vector<uint8_t> rgb, rgba;
  for (int i = 0; i < 24 * 24; ++i) {
    const uint8_t v = static_cast<uint8_t>(i * 37);
    rgb.insert(rgb.end(), {v, static_cast<uint8_t>(v ^ 0x5A), static_cast<uint8_t>(i)});
    rgba.insert(rgba.end(), {v, static_cast<uint8_t>(v ^ 0x5A), static_cast<uint8_t>(i), 255});
  }
  const struct {
    const char* name;
    std::string path;
    bool flipChecked;  // a changed byte is caught (PNG's check sums)
  } files[] = {{"whole.png", RendererTest::WritePng("whole.png", 24, 24, rgba), true},
               {"whole.bmp", RendererTest::WriteBmp("whole.bmp", 24, 24, rgb), false},
               {"whole.jpg", RendererTest::WriteJpg("whole.jpg", 24, 24, rgb), false}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> bytes = RendererTest::ReadBytes(f.path);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_TRUE(Renderer::CheckImageFile(f.path.c_str()));
    const struct {
      const char* what;
      std::vector<uint8_t> bytes;
      bool checked;
    } damaged[] = {
        {"half", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2), true},
        {"all but the last byte", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), true},
        {"a byte changed", [&] {
           std::vector<uint8_t> b = bytes;
           b[b.size() * 2 / 3] ^= 0x10;
           return b;
         }(), f.flipChecked},
    };
    for (const auto& d : damaged) {
      if (!d.checked) continue;
      const std::string path = RendererTest::WriteBytes(std::string("damaged_") + f.name, d.bytes);
      int width = 0, height = 0;
      EXPECT_TRUE(Renderer::ProbeImageFile(path.c_str(), width, height)) << d.what << ": the header reads";
      EXPECT_FALSE(Renderer::CheckImageFile(path.c_str())) << d.what;
    }
  }
}

TEST(Surface, OneTransparentPixelKeepsItsColour) {
  std::string path = RendererTest::WritePng("clear.png", 1, 1, {40, 80, 120, 0});
  Renderer::Surface surface(path.c_str());
  EXPECT_EQ(At(surface, 0, 0), (std::vector<int>{40, 80, 120, 0}));
}

std::vector<uint8_t> RawSurface(int32_t format, int32_t w, int32_t h, size_t pixelBytes) {
  std::vector<uint8_t> bytes;
  PutU32(bytes, static_cast<uint32_t>(format));
  PutU32(bytes, static_cast<uint32_t>(w));
  PutU32(bytes, static_cast<uint32_t>(h));
  PutU32(bytes, static_cast<uint32_t>(w) * 4u);
  for (size_t i = 0; i < pixelBytes; ++i) bytes.push_back(static_cast<uint8_t>(i));
  return bytes;
}

TEST(Surface, ReadsAWellFormedRawSurface) {
  std::string path = RendererTest::WriteBytes("good.raw", RawSurface(7, 2, 3, 24));
  Renderer::Surface surface(path.c_str());
  EXPECT_EQ(surface.GetFormat(), 7);
  EXPECT_EQ(surface.GetWidth(), 2);
  EXPECT_EQ(surface.GetHeight(), 3);
  EXPECT_EQ(At(surface, 1, 2), (std::vector<int>{20, 21, 22, 23}));
}

TEST(Surface, RawHeadersTheFileDoesNotBackGiveThePattern) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> corruptPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1, 2};
  const Case table[] = {
      {"truncated.raw", RawSurface(0, 4, 4, 63)},
      {"huge.raw", RawSurface(0, 0x7FFFFFFF, 0x7FFFFFFF, 8)},
      {"negative.raw", RawSurface(0, -4, 4, 64)},
      {"zero.raw", RawSurface(0, 0, 4, 0)},
      {"short.raw", {1, 2, 3}},
      {"broken.png", corruptPng},
  };
  for (const Case& c : table) {
    std::string path = RendererTest::WriteBytes(c.name, c.bytes);
    Renderer::Surface surface(path.c_str());
    EXPECT_EQ(surface.GetWidth(), 256) << c.name;
    EXPECT_EQ(surface.GetHeight(), 256) << c.name;
  }
}

TEST(Surface, OtherEndingsAreNeverDecoded) {
  // A valid PNG under a .tga name is not an image to the decoder, and as a
  // raw file its header is nonsense.
  std::string png = RendererTest::WritePng("real.png", 1, 1, {1, 2, 3, 255});
  std::string tga = RendererTest::WriteBytes("real.tga", RendererTest::ReadBytes(png));
  EXPECT_FALSE(Renderer::HasDecodableEnding(tga.c_str()));
  EXPECT_FALSE(Renderer::HasDecodableEnding("picture.jpeg"));
  EXPECT_TRUE(Renderer::HasDecodableEnding("picture.jpg"));
  EXPECT_TRUE(Renderer::HasDecodableEnding("PICTURE.BMP"));
  Renderer::Surface surface(tga.c_str());
  EXPECT_EQ(surface.GetWidth(), 256);
}

}  // namespace
