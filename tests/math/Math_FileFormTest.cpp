/*
 * Pins the bytes that math types write into a Core::MemoryFile. Every float goes in as its four
 * little-endian IEEE-754 bytes, fields follow in member order, and nothing else is added. Each
 * test writes with << or Save and compares the whole buffer against FloatBytes. It then reads back
 * from the same file with >> or Load and compares bit patterns, so the first read gets the first
 * value written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Core_MemoryFile.h"
#include "math/Math_Circle2D.h"
#include "math/Math_Color.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Point2D.h"
#include "math/Math_Vector2D.h"

namespace {

// The little-endian IEEE-754 images of the given floats, one after another.
std::vector<unsigned char> FloatBytes(std::initializer_list<float> values) {
    // memcpy keeps the exact bit pattern, and the shifts emit the low byte first. For example,
    // 1.0f has bits 0x3F800000 and gives 00 00 80 3F.
    std::vector<unsigned char> bytes;
    for (float v : values) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(bits >> (8 * i)));
    }
    return bytes;
}

// The whole buffer is copied, so an extra or missing byte anywhere fails the comparison.
std::vector<unsigned char> Contents(const Core::MemoryFile& file) {
    const Core::ByteBuffer& buffer = file.GetBuffer();
    const unsigned char* data = buffer.GetData();
    return std::vector<unsigned char>(data, data + buffer.GetSize());
}

// The bit patterns are compared because == treats -0.0f and 0.0f as equal and would hide a lost
// sign.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

// Mixed signs, a negative zero, tiny and huge values give each slot a distinct image, so a
// transposed or shifted slot changes the bytes.
const float kOdd[] = {-0.0f, 1.5f, -3.25f, 1e-30f, 7.0f, std::numeric_limits<float>::max(), -2.0f,
                      0.1f, 1e6f, -1e-7f, 42.0f, 0.0f, 3.0f, -9.5f, 0.3f, 2.5f};

} // namespace

TEST(FileForm, VectorsAndPointsAreTwoFloats) {
    Core::MemoryFile file;
    file << Math::Vector2D(1.5f, -0.0f);
    Math::Point2D(3.0f, 4.0f).Save(&file);
    file << Math::Point2D(-1.0f, 2.0f);
    // Save and << produce the same form, and both write into one continuous stream.
    EXPECT_EQ(Contents(file), FloatBytes({1.5f, -0.0f, 3.0f, 4.0f, -1.0f, 2.0f}));

    Math::Vector2D v;
    Math::Point2D p;
    Math::Point2D q;
    file >> v;
    p.Load(&file);
    file >> q;
    EXPECT_TRUE(SameBits(v.x, 1.5f) && SameBits(v.y, -0.0f));
    EXPECT_EQ(p, Math::Point2D(3.0f, 4.0f));
    EXPECT_EQ(q, Math::Point2D(-1.0f, 2.0f));
}

TEST(FileForm, ColorKeepsChannelsOutsideTheUnitRange) {
    // nextafter(1, 2) is the smallest float above 1, so together with -0.5 and 2.75 it shows that
    // channels are stored without clamping.
    const Math::Color c(-0.5f, 2.75f, std::nextafter(1.0f, 2.0f), -0.0f);
    Core::MemoryFile file;
    file << c << c;
    // Two colours of four 4-byte floats each make 32 bytes.
    ASSERT_EQ(Contents(file).size(), 32u);
    EXPECT_EQ(Contents(file), [&] {
        std::vector<unsigned char> two = FloatBytes({c.r, c.g, c.b, c.a});
        two.insert(two.end(), two.begin(), two.end());
        return two;
    }());
    Math::Color back;
    file >> back;
    EXPECT_TRUE(SameBits(back.r, c.r) && SameBits(back.g, c.g) && SameBits(back.b, c.b) &&
                SameBits(back.a, c.a));
}

TEST(FileForm, Matrix4IsOne64ByteBlockInStorageOrder) {
    Math::Matrix4 m;
    // The 16 slots of m are filled directly. The bytes must follow that storage order with no
    // transpose.
    for (int i = 0; i < 16; ++i) m.m[i] = kOdd[i];
    Core::MemoryFile file;
    file << m;
    const std::vector<unsigned char> bytes = Contents(file);
    ASSERT_EQ(bytes.size(), 64u);
    EXPECT_EQ(bytes, FloatBytes({kOdd[0], kOdd[1], kOdd[2], kOdd[3], kOdd[4], kOdd[5], kOdd[6], kOdd[7],
                                 kOdd[8], kOdd[9], kOdd[10], kOdd[11], kOdd[12], kOdd[13], kOdd[14],
                                 kOdd[15]}));
    Math::Matrix4 back;
    file >> back;
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(SameBits(back.m[i], m.m[i])) << i;
}

TEST(FileForm, Matrix3IsNineFloatsInRowOrder) {
    Math::Matrix3 m;
    for (int i = 0; i < 9; ++i) m.m[i] = kOdd[i];
    Core::MemoryFile file;
    m.Save(&file);
    EXPECT_EQ(Contents(file), FloatBytes({kOdd[0], kOdd[1], kOdd[2], kOdd[3], kOdd[4], kOdd[5], kOdd[6],
                                          kOdd[7], kOdd[8]}));
    Math::Matrix3 back;
    back.Load(&file);
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(SameBits(back.m[i], m.m[i])) << i;
}

TEST(FileForm, ShapesWriteTheirPointsAndRadius) {
    Core::MemoryFile file;
    const Math::LineSegment2D segment(Math::Point2D(1.0f, 2.0f), Math::Point2D(-3.0f, 4.5f));
    const Math::Circle2D circle(Math::Point2D(7.0f, -8.0f), 0.25f);
    segment.Save(&file);
    circle.Save(&file);
    // Seven floats: the segment's A and B, then the circle's centre and radius.
    EXPECT_EQ(Contents(file), FloatBytes({1.0f, 2.0f, -3.0f, 4.5f, 7.0f, -8.0f, 0.25f}));

    Math::LineSegment2D segmentBack;
    Math::Circle2D circleBack;
    segmentBack.Load(&file);
    circleBack.Load(&file);
    EXPECT_EQ(segmentBack.A, segment.A);
    EXPECT_EQ(segmentBack.B, segment.B);
    EXPECT_EQ(circleBack.center, circle.center);
    EXPECT_EQ(circleBack.radius, circle.radius);
}
