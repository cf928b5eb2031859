#pragma once
// Access to the generated Resources tree beside the test program.
#include <cstdint>
#include <string>
#include <vector>

namespace restest {

// The directory of the running program followed by "/Resources".
const std::string& resourcesDir();
std::string resourcePath(const std::string& rel);
bool fileExists(const std::string& rel);
// Whole file; empty when it cannot be read.
std::vector<uint8_t> readFile(const std::string& rel);

uint16_t le16(const std::vector<uint8_t>& b, size_t at);
uint32_t le32(const std::vector<uint8_t>& b, size_t at);
int32_t les32(const std::vector<uint8_t>& b, size_t at);
float lef32(const std::vector<uint8_t>& b, size_t at);

// A decoded picture: RGBA rows, top row first.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool ok() const { return width > 0 && height > 0; }
  uint8_t alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
  // Number of pixels with alpha above zero inside the rectangle.
  int inkIn(int x0, int y0, int w, int h) const;
};
Image loadImage(const std::string& rel);
Image decodeImage(const std::vector<uint8_t>& bytes);

}  // namespace restest
