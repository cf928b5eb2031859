/*
 * Writes and reads recorded input frames. Each frame is a presence byte per device, followed by
 * that device's two count-prefixed lists only when it is present, then the mouse x and y as ints
 * and dt. Reading follows the same order and checks each count against the file through ReadCount
 * before it sizes a vector.
 */
#include "framework/Quillworks_ReplayFrame.h"

#include "core/Core_File.h"

#include <cstdint>
#include <utility>

namespace Quillworks {

namespace {

// Presence byte, presence byte, x, y and dt: the least a frame takes.
const std::size_t kSmallestFrame = 1 + 1 + 4 + 4 + 4;

void WriteLists(Core::File* file, const std::vector<unsigned char>& codes,
                const std::vector<Input::KeyRecord>& records)
{
    *file << static_cast<unsigned int>(codes.size());
    // An empty list writes only its count, so its data pointer is never used.
    if (!codes.empty())
        file->Write(codes.data(), codes.size());
    *file << static_cast<unsigned int>(records.size());
    if (!records.empty())
        file->Write(records.data(), records.size() * sizeof(Input::KeyRecord));
}

bool ReadLists(Core::File* file, std::vector<unsigned char>& codes, std::vector<Input::KeyRecord>& records)
{
    std::uint32_t count = 0;
    // The second argument is one element's size on disk: 1 for a key code,
    // sizeof(Input::KeyRecord) for a record.
    if (!file->ReadCount(count, 1))
        return false;
    codes.resize(count);
    if (count != 0 && !file->Read(codes.data(), count))
        return false;
    if (!file->ReadCount(count, sizeof(Input::KeyRecord)))
        return false;
    records.resize(count);
    return count == 0 || file->Read(records.data(), count * sizeof(Input::KeyRecord));
}

} // namespace

ReplayFrame::ReplayFrame() : keyboardPresent(false), mousePresent(false), motion(), dt(0.0f) {}

void ReplayFrame::Write(Core::File* file) const
{
    *file << static_cast<unsigned char>(keyboardPresent ? 1 : 0);
    if (keyboardPresent)
        WriteLists(file, keyCodes, keyRecords);
    *file << static_cast<unsigned char>(mousePresent ? 1 : 0);
    if (mousePresent)
        WriteLists(file, buttons, buttonRecords);
    *file << static_cast<int>(motion.x) << static_cast<int>(motion.y) << dt;
}

bool ReplayFrame::Read(Core::File* file)
{
    unsigned char present = 0;
    *file >> present;
    // Any non-zero byte counts as present.
    keyboardPresent = present != 0;
    if (keyboardPresent && !ReadLists(file, keyCodes, keyRecords))
        return false;
    *file >> present;
    mousePresent = present != 0;
    if (mousePresent && !ReadLists(file, buttons, buttonRecords))
        return false;
    int x = 0;
    int y = 0;
    *file >> x >> y >> dt;
    // The record is reset first, so fields that are not stored do not keep an earlier frame's
    // values.
    motion = Input::MouseMotionRecord();
    motion.x = x;
    motion.y = y;
    // The x, y and dt reads are not checked one by one; the file's failed state covers them.
    return !file->Failed();
}

void ReplayFrame::WriteFrames(Core::File* file, const std::vector<ReplayFrame>& frames)
{
    // A recording of 5 frames writes the count 4 and frames 0 to 3.
    const std::size_t written = frames.empty() ? 0 : frames.size() - 1;
    *file << static_cast<unsigned int>(written);
    for (std::size_t i = 0; i < written; ++i)
        frames[i].Write(file);
}

bool ReplayFrame::ReadFrames(Core::File* file, std::vector<ReplayFrame>& frames)
{
    std::uint32_t count = 0;
    // Each frame takes at least 14 bytes, so a count of 1000 needs 14000 bytes left before the
    // loop starts.
    if (!file->ReadCount(count, kSmallestFrame))
        return false;
    // Grown frame by frame: a frame in memory is larger than on disk.
    std::vector<ReplayFrame> read;
    for (std::uint32_t i = 0; i < count; ++i) {
        ReplayFrame frame;
        if (!frame.Read(file))
            return false;
        read.push_back(std::move(frame));
    }
    // Frames are appended only after all of them were read, so a failure leaves `frames` as it
    // was.
    frames.insert(frames.end(), read.begin(), read.end());
    return true;
}

} // namespace Quillworks
