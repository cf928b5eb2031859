// Curve files and layer static-collision files parse in the engine's
// layouts; the menu face's curves are closed loops inside the menu view.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/ResourceFiles.h"

namespace {

struct Point {
  float x, y;
};

// u32 n, then n segments of four points.
bool parseCurve(const std::vector<uint8_t>& b, std::vector<std::vector<Point>>* segments) {
  // At least four bytes are needed for the count, so le32 is never asked to read past the end.
  if (b.size() < 4) return false;
  const uint32_t n = restest::le32(b, 0);
  // The size must match exactly: each segment is four points of two 4-byte floats, 32 bytes, so n
  // = 2 needs 68 bytes, and extra or missing bytes fail the parse. Widening n before the multiply
  // keeps 32 * n from wrapping in 32-bit arithmetic.
  if (b.size() != 4 + 32 * size_t(n)) return false;
  for (uint32_t i = 0; i < n; ++i) {
    std::vector<Point> seg;
    for (int k = 0; k < 4; ++k) {
      // Point k of segment i starts at 4 + 32i + 8k, with y four bytes later. For example, segment
      // 1, point 3 is at byte 60 and its y at 64.
      const size_t at = 4 + 32 * size_t(i) + 8 * size_t(k);
      seg.push_back(Point{restest::lef32(b, at), restest::lef32(b, at + 4)});
    }
    segments->push_back(seg);
  }
  return true;
}

// Each curve's segments must join end to start, with the last wrapping to the first. Every control
// point must lie within |x| ≤ 400 and |y| ≤ 300.
TEST(Curves, AreClosedLoopsInsideTheMenuView) {
  for (const char* name : {"MenuDozeroClass_outercircle", "MenuDozeroClass_eye1",
                           "MenuDozeroClass_eye2", "MenuDozeroClass_smile"}) {
    std::vector<std::vector<Point>> segs;
    ASSERT_TRUE(parseCurve(restest::readFile(std::string("Paths/") + name), &segs)) << name;
    // This check also guards the modulo below, which would otherwise divide by zero.
    ASSERT_GE(segs.size(), 1u) << name << ": an empty curve breaks the length tables";
    double length = 0;
    for (size_t i = 0; i < segs.size(); ++i) {
      const Point& end = segs[i][3];
      // The modulo wraps the last segment onto the first, so the loop also checks that the loop is
      // closed. A single segment must end where it starts.
      const Point& next = segs[(i + 1) % segs.size()][0];
      EXPECT_NEAR(end.x, next.x, 1e-3) << name << " segment " << i;
      EXPECT_NEAR(end.y, next.y, 1e-3) << name << " segment " << i;
      for (const Point& p : segs[i]) {
        EXPECT_LE(std::fabs(p.x), 400) << name;
        EXPECT_LE(std::fabs(p.y), 300) << name;
      }
      // The length sums each segment's start-to-end chord rather than its arc, so a bent segment
      // counts as shorter than it is.
      length += std::hypot(segs[i][3].x - segs[i][0].x, segs[i][3].y - segs[i][0].y);
    }
    EXPECT_GT(length, 50) << name << " is too small to run along";
  }
}

// Reads the static-collision layout: a heading word, a count, records of
// numbers joined by one separator; twice (segments of six values, circles of
// five). Returns false when the text does not follow it to the end.
class CollisionReader {
 public:
  // read never resets pos_, so each reader parses its text once.
  explicit CollisionReader(std::string text) : s_(std::move(text)) {}

  bool read(int* segments, int* circles) {
    // The comma operator skips trailing blanks before comparing pos_ with the end, so trailing
    // whitespace passes and any other text fails. When the circle section fails, segments has
    // already been written.
    return section(6, segments) && section(5, circles) && (skipSpace(), pos_ == s_.size());
  }

 private:
  void skipSpace() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
  }
  // Any run of non-blank characters is accepted as a heading, so "S" and "C" pass as well.
  bool word() {
    skipSpace();
    const size_t start = pos_;
    while (pos_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    return pos_ > start;
  }
  // Converted values are discarded and only pos_ moves; false means nothing could be converted at
  // this position.
  bool number(bool integer) {
    skipSpace();
    const char* begin = s_.c_str() + pos_;
    char* end = nullptr;
    if (integer)
      std::strtoul(begin, &end, 10);
    else
      std::strtod(begin, &end);
    if (end == begin) return false;
    pos_ += size_t(end - begin);
    return true;
  }
  bool section(int values, int* count) {
    if (!word()) return false;
    skipSpace();
    const char* begin = s_.c_str() + pos_;
    char* end = nullptr;
    // strtol is signed, so a negative count is seen and rejected.
    const long n = std::strtol(begin, &end, 10);
    if (end == begin || n < 0) return false;
    pos_ += size_t(end - begin);
    for (long r = 0; r < n; ++r)
      for (int v = 0; v < values; ++v) {
        // Only the last value of a record is read as an integer; the others may be reals such as
        // 2.9.
        if (!number(v == values - 1)) return false;
        if (v < values - 1) {
          // Exactly one non-blank character must follow every value but the last, and it is
          // consumed whatever it is. In "0,0,100,0,2,5", five commas are eaten and nothing follows
          // 5.
          if (pos_ >= s_.size() || std::isspace(static_cast<unsigned char>(s_[pos_]))) return false;
          ++pos_;  // the separator
        }
      }
    *count = int(n);
    return true;
  }

  std::string s_;
  size_t pos_ = 0;
};

TEST(CollisionReader, FollowsTheLayout) {
  const struct {
    const char* text;
    bool ok;
  } cases[] = {
      {"Segments 0 Circles 0", true},
      {"Segments\n1\n0,0,100,0,2,5\nCircles\n1\n50,50,10,2,9\n", true},
      {"S 1 0,0,100,0,2.9,5 C 0", true},
      {"Segments 1 Circles 0", false},          // record missing
      {"Segments 1 0 0 100 0 2 5 Circles 0", false},  // blanks are no separators
      {"Segments 0", false},                    // circle section missing
      {"Segments 0 Circles 0 extra", false},
  };
  for (const auto& c : cases) {
    int s = -1, k = -1;
    EXPECT_EQ(CollisionReader(c.text).read(&s, &k), c.ok) << c.text;
  }
}

// Covers levels 0 to 3 with layers 0 to 2. A failing ASSERT ends the whole test, not just that
// file.
TEST(CollisionFiles, AllTwelveParse) {
  for (int level = 0; level < 4; ++level)
    for (int layer = 0; layer < 3; ++layer) {
      const std::string path = "Layers Collisions/level" + std::to_string(level) + "_layer" +
                               std::to_string(layer) + ".txt";
      const auto bytes = restest::readFile(path);
      ASSERT_FALSE(bytes.empty()) << path;
      int segments = -1, circles = -1;
      EXPECT_TRUE(CollisionReader(std::string(bytes.begin(), bytes.end())).read(&segments, &circles))
          << path;
      // If read fails before reaching a section, its count stays at -1 and fails here as well.
      EXPECT_GE(segments, 0);
      EXPECT_GE(circles, 0);
    }
}

}  // namespace
