#pragma once

// How far OpenAL Soft's wave writer has got, read from the size of its file:
// on a busy machine the device renders behind the wall clock, so tests that
// play in real time measure time from here instead.
#include <sys/stat.h>

#include <string>

#include "sound/Sound_TestWait.h"

namespace SoundTest
{

// Bytes the wave writer has put in its file so far (header included).
inline long long WrittenBytes(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

// Seconds of 16-bit stereo output at `rate` in `bytes`.
inline double RenderedSeconds(long long bytes, unsigned rate)
{
    return static_cast<double>(bytes) / (4.0 * rate);
}

// Waits until the file holds `seconds` more 16-bit stereo output at `rate`
// than it had at `from` bytes; false when the device stalls for 20 s.
inline bool WaitRendered(const std::string& path, unsigned rate, long long from, double seconds)
{
    const long long bytes = static_cast<long long>(seconds * rate) * 4;
    return WaitUntil([&] { return WrittenBytes(path) >= from + bytes; }, 20000);
}

} // namespace SoundTest
