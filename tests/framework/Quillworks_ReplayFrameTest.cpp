/*
 * Tests ReplayFrame's WriteFrames and ReadFrames: a recording's round trip, the exact byte layout,
 * and the refusal of damaged data. Frame(i) builds frames that vary with i, so a short run covers
 * every mix of keyboard and mouse presence. SameRecords and Bytes compare what comes back with
 * what went in. Damaged inputs must fail the file and leave the output vector as it was.
 */
#include "framework/Quillworks_ReplayFrame.h"

#include "core/Core_MemoryFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Quillworks::ReplayFrame;

// Keyboard on even i, mouse on multiples of 3: i = 0 has both, 1 neither, 2 only the keyboard, 3
// only the mouse.
ReplayFrame Frame(int i)
{
    ReplayFrame frame;
    frame.keyboardPresent = i % 2 == 0;
    if (frame.keyboardPresent) {
        // The first key code changes with i, so frames with a keyboard differ from each other.
        frame.keyCodes = {static_cast<unsigned char>(0x41 + i), 0x20};
        frame.keyRecords = {{1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}};
    }
    frame.mousePresent = i % 3 == 0;
    if (frame.mousePresent) {
        frame.buttons = {0};
        frame.buttonRecords = {{1, 0, 1, 0, 0}};
    }
    // Set only so the test can see them come back as 0 and false, since they are not stored.
    frame.motion.previousX = 5;
    frame.motion.moved = true;
    frame.motion.x = 100 + i;
    frame.motion.y = -i;
    // dt grows by 0.001 per frame; i = 2 gives 1/60 + 0.002.
    frame.dt = 1.0f / 60.0f + static_cast<float>(i) * 0.001f;
    return frame;
}

bool SameRecords(const std::vector<Input::KeyRecord>& a, const std::vector<Input::KeyRecord>& b)
{
    // Compares a.size() * 5 raw bytes, one per value in the five-value records used here; empty
    // vectors are equal by size alone, and memcmp is skipped.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 5) == 0);
}

std::vector<unsigned char> Bytes(const Core::MemoryFile& file)
{
    // The whole written buffer as a vector, so the layout test can compare it with a byte list.
    const Core::ByteBuffer& b = file.GetBuffer();
    return std::vector<unsigned char>(b.GetData(), b.GetData() + b.GetSize());
}

} // namespace

// A recording of n frames keeps n - 1; each comes back as recorded, except
// the motion's previous position and moved flag, which are not stored.
TEST(ReplayFrame, RecordingsRoundTripWithoutTheirLastFrame)
{
    std::vector<ReplayFrame> recorded;
    for (int i = 0; i < 7; ++i)
        recorded.push_back(Frame(i));
    Core::MemoryFile file;
    ReplayFrame::WriteFrames(&file, recorded);

    std::vector<ReplayFrame> read;
    ASSERT_TRUE(ReplayFrame::ReadFrames(&file, read));
    EXPECT_EQ(file.GetRemaining(), 0u);
    // Seven frames written, six read back.
    ASSERT_EQ(read.size(), 6u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const ReplayFrame& a = recorded[i];
        const ReplayFrame& b = read[i];
        EXPECT_EQ(b.keyboardPresent, a.keyboardPresent) << i;
        EXPECT_EQ(b.keyCodes, a.keyCodes) << i;
        EXPECT_TRUE(SameRecords(b.keyRecords, a.keyRecords)) << i;
        EXPECT_EQ(b.mousePresent, a.mousePresent) << i;
        EXPECT_EQ(b.buttons, a.buttons) << i;
        EXPECT_TRUE(SameRecords(b.buttonRecords, a.buttonRecords)) << i;
        EXPECT_EQ(b.motion.x, a.motion.x) << i;
        EXPECT_EQ(b.motion.y, a.motion.y) << i;
        EXPECT_EQ(b.motion.previousX, 0) << i;
        EXPECT_FALSE(b.motion.moved) << i;
        EXPECT_EQ(b.dt, a.dt) << i;
    }

    // Reading appends.
    Core::MemoryFile again;
    // A second file read into the same vector: 6 frames already there plus 6 more gives 12.
    ReplayFrame::WriteFrames(&again, recorded);
    ASSERT_TRUE(ReplayFrame::ReadFrames(&again, read));
    EXPECT_EQ(read.size(), 12u);
}

TEST(ReplayFrame, FileLayout)
{
    ReplayFrame frame;
    frame.keyboardPresent = true;
    frame.keyCodes = {0x1B};
    frame.keyRecords = {{1, 1, 1, 1, 0}};
    frame.motion.x = 2;
    frame.motion.y = -1;
    frame.dt = 0.5f;
    Core::MemoryFile file;
    // Two frames are written, so the file holds only the first and its count is 1.
    ReplayFrame::WriteFrames(&file, {frame, ReplayFrame()});
    const std::vector<unsigned char> expected = {
        1, 0, 0, 0,                   // frames written
        1,                            // keyboard present
        1, 0, 0, 0, 0x1B,             // one code
        1, 0, 0, 0, 1, 1, 1, 1, 0,    // one record
        0,                            // no mouse
        2, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, // x, y
        0, 0, 0, 0x3f,                // dt 0.5
    };
    EXPECT_EQ(Bytes(file), expected);

    // No frame, or a single one: the count is 0, never one less than 0.
    for (std::size_t n : {0u, 1u}) {
        Core::MemoryFile empty;
        // Zero or one frame both write a count of 0, and reading it gives no frames.
        ReplayFrame::WriteFrames(&empty, std::vector<ReplayFrame>(n));
        EXPECT_EQ(Bytes(empty), (std::vector<unsigned char>{0, 0, 0, 0})) << n;
        std::vector<ReplayFrame> read;
        EXPECT_TRUE(ReplayFrame::ReadFrames(&empty, read));
        EXPECT_TRUE(read.empty());
    }
}

// Counts that the bytes cannot hold fail the read before anything is
// allocated for them; a damaged file appends no frame at all.
TEST(ReplayFrame, DamagedDataFailsAndAppendsNothing)
{
    const std::vector<unsigned char> frame = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0x80, 0x3f};
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases = {
        {"count of 0xFFFFFFFF", {0xff, 0xff, 0xff, 0xff}},
        {"count beyond the frames", {2, 0, 0, 0}},
        {"frame cut short", {1, 0, 0, 0, 0, 0, 1, 0}},
        {"key code count beyond the bytes", {1, 0, 0, 0, 1, 0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"key record count beyond the bytes", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"button count beyond the bytes", {1, 0, 0, 0, 0, 1, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no count at all", {1, 0}},
    };
    // Count 2, one whole frame, then a second frame missing its last two bytes.
    Case second{"second frame cut short", {2, 0, 0, 0}};
    second.bytes.insert(second.bytes.end(), frame.begin(), frame.end());
    second.bytes.insert(second.bytes.end(), frame.begin(), frame.end() - 2);
    cases.push_back(second);

    for (const Case& c : cases) {
        Core::MemoryFile file(c.bytes.data(), c.bytes.size());
        // Three frames before reading, so a failed read that appended nothing leaves the size at
        // 3.
        std::vector<ReplayFrame> read(3);
        EXPECT_FALSE(ReplayFrame::ReadFrames(&file, read)) << c.what;
        EXPECT_TRUE(file.Failed()) << c.what;
        EXPECT_EQ(read.size(), 3u) << c.what;
    }

    // The good frame itself reads.
    std::vector<unsigned char> good = {1, 0, 0, 0};
    good.insert(good.end(), frame.begin(), frame.end());
    Core::MemoryFile file(good.data(), good.size());
    std::vector<ReplayFrame> read;
    EXPECT_TRUE(ReplayFrame::ReadFrames(&file, read));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].motion.x, 1);
    EXPECT_EQ(read[0].motion.y, 2);
    EXPECT_EQ(read[0].dt, 1.0f);
}
